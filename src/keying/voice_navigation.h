#pragma once
// Spoken prompts for operators who navigate by ear. Until the voice
// navigation window exists this keeps only what it was asked to say, so the
// entry row and the dupe check can already ask for their prompts.

#include <QString>
#include <QStringList>

namespace keying {

class VoiceNavigation {
public:
    // Starts the prompt `name` (the wave file "<name>.wav" in the working
    // folder) and returns at once. It never reports a failure: a prompt that
    // cannot be played is simply not heard.
    void BlindKeyPhone(const QString& name);
    // True while a prompt is being played.
    bool isPlaying() const { return false; }

    // Every prompt asked for, oldest first.
    const QStringList& promptsAsked() const { return asked_; }
    void forgetPrompts() { asked_.clear(); }

private:
    QStringList asked_;
};

} // namespace keying
