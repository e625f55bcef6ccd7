#pragma once
// "nspref.txt": the station identity and the main window's options.

namespace logbook {

// Writes every preference to "nspref.txt" in the working folder.
void SavePref();
// Reads "nspref.txt"; values it does not supply keep their defaults.
void LoadPref();

} // namespace logbook
