#include "log/preferences_file.h"

namespace logbook {

// Stand-ins until the preferences file is built.
void SavePref() { }
void LoadPref() { }

} // namespace logbook
