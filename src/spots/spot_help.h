#pragma once
// The help the spotting window shows in its receive window for the link
// chosen in its list.

#include <QString>

namespace spots {

// The paragraphs for the link named (compared without regard to case), each
// followed by a blank line; empty for a name that is no link.
QString spotHelpText(const QString& link);

} // namespace spots
