#pragma once
// The voice keyer's settings as its window's controls hold them. Until the
// voice keyer window exists they live here, under the names of the controls
// that will show them; the start-up fills them from "wave2.txt".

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

// Reads "wave2.txt" from the working folder into the settings, one item at a
// time. Reading stops quietly at the first item that is missing or cannot be
// used; what was read before it stands, the rest keeps its value.
void loadVoiceKeyerSettings();

} // namespace keying
