#include "frontdesk/sound/PlayResultSound.h"

#include "db/ProgramFolder.h"
#include "framework/PubDM.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vadu::frontdesk {

namespace {

void playWithSoundEffect(const QString& path) {
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // One effect per file, kept for the program's life so that a sound is not cut off when
    // the caller returns.
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

SoundPlayer& player() {
    static SoundPlayer current;
    return current;
}

// The workstation setting that switches a kind's sound on; empty for an unknown kind.
QString settingOf(const QString& kind) {
    if (kind == QLatin1String("Success"))
        return QStringLiteral("isSuccessVoice");
    if (kind == QLatin1String("Faile"))
        return QStringLiteral("isFaileVoice");
    return {};
}

} // namespace

void PlayResultSound(const QString& kind) {
    const QString setting = settingOf(kind);
    if (setting.isEmpty() || !PubDM())
        return;
    if (PubDM()->qrySys_LocalConfig().value(setting).toString() != QLatin1String("y"))
        return;
    const QString path = programPath(QStringLiteral("Voice/%1Voice.wav").arg(kind));
    if (!QFile::exists(path))
        return;
    if (player())
        player()(path);
    else
        playWithSoundEffect(path);
}

SoundPlayer setSoundPlayer(SoundPlayer next) {
    SoundPlayer previous = std::move(player());
    player() = std::move(next);
    return previous;
}

SoundRecorder::SoundRecorder() {
    previous_ =
        setSoundPlayer([this](const QString& path) { played_ << QFileInfo(path).fileName(); });
}

SoundRecorder::~SoundRecorder() {
    setSoundPlayer(previous_);
}

} // namespace vadu::frontdesk
