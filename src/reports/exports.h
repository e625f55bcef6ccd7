#pragma once
// The File menu's exports of the log for other logging programs.

#include <QString>

namespace reports {

// "Export &ADIF Format": asks for the power and the comment that go into
// every record and for the file, writes it and says where it went.
// `mainCaption` is the main window's caption, which names the program.
void expADIF_Click(const QString& mainCaption);

// "&Export For Dravik Import": writes "LogExp.txt" in the working folder.
void mnuExport_Click();

} // namespace reports
