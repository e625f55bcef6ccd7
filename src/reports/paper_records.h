#pragma once
// The main window's writers of the traditional paper records: the dupe
// sheet and the merged log as text files and printouts, and the printed log.
// No command of the program reaches them; they are whole, for whoever calls
// them.

namespace logbook {
class MainWindow;
}

namespace reports {

class PaperRecords {
public:
    explicit PaperRecords(logbook::MainWindow& main);

    // "ASCIIDup.txt" in the working folder, and the same sheet printed.
    void WriteASCIIDup();
    void PrintDupeSheet();
    // "ASCIILog.txt" in the working folder: "log.txt" and "nsonoff.txt"
    // merged in time order; and the same merge printed. Both reload the log
    // from "log.txt" once done.
    void WriteASCIILog();
    void PrintASCIILog();
    // Every contact, in log order, on the printer.
    void PrintLog();

private:
    void showMessage(const char* text);

    logbook::MainWindow& main_;
};

} // namespace reports
