#pragma once
// The voice keyer's settings as "wave2.txt" keeps them, under the names of
// the window's controls that hold them. The start-up reads the file into
// them, and the voice keyer window takes them into its controls as it loads;
// from then on its controls are the live settings.

#include <QString>
#include <array>

namespace keying {

struct VoiceKeyerSettings {
    std::array<QString, 9> Text {}; // Text1..Text9: the wave files of F1..F9 (Text[0] is Text1)
    QString Text10 = QStringLiteral("0"); // push-to-talk serial port, 0 for none
    int PttLine = 0; // the option selected: 0 Option1 "RTS", 1 Option2 "DTR", 2 Option3 "Parallel"
    QString txtPHLoop = QStringLiteral("0"); // F1 repeat seconds
    int tmrRepeatInterval = 0; // milliseconds; 0 never fires
    QString Text11 = QStringLiteral("&H378"); // parallel-port address
    // True once a value was put into one of the controls: that loads the
    // window (hidden), and a loaded window is unloaded at shutdown.
    bool loaded = false;
};

VoiceKeyerSettings& voiceKeyerSettings();
void resetVoiceKeyerSettings();

// The thirteen lines of "wave2.txt" for these settings: the wave files
// without leading and trailing blanks, the port, the line option as a bare
// number, the repeat seconds and the parallel address, each as it was typed.
QByteArray voiceKeyerFileText(const VoiceKeyerSettings& s);
// Replaces "wave2.txt" in the working folder; false when it cannot be
// written (the old file then stays as it was).
bool saveVoiceKeyerSettings(const VoiceKeyerSettings& s);

// Reads "wave2.txt" from the working folder into the settings, one item at a
// time. Reading stops quietly at the first item that is missing or cannot be
// used; what was read before it stands, the rest keeps its value.
void loadVoiceKeyerSettings();

} // namespace keying
