#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vadu::frontdesk {

// Plays the result sound of a front-desk operation: "Success" plays Voice/SuccessVoice.wav
// when the workstation's isSuccessVoice is 'y', "Faile" plays Voice/FaileVoice.wav when
// isFaileVoice is 'y' (both under the program's folder); any other kind, a setting other
// than 'y', a missing file or a machine without an audio output plays nothing and reports
// nothing. The sound plays in the background: the caller never waits.
void PlayResultSound(const QString& kind);

// What plays a sound file (by default QSoundEffect). Tests install a recorder; the previous
// player is returned, and an empty function restores the default one.
using SoundPlayer = std::function<void(const QString& wavPath)>;
SoundPlayer setSoundPlayer(SoundPlayer player);

// Test helper: records the files played while it lives.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // The file names played so far (without folder), oldest first.
    const QStringList& played() const { return played_; }
    // The last file name played, empty when none.
    QString last() const { return played_.isEmpty() ? QString() : played_.last(); }
    void clear() { played_.clear(); }

private:
    QStringList played_;
    SoundPlayer previous_;
};

} // namespace vadu::frontdesk
