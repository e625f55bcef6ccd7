#include "platform/wave_player.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace platform {

namespace {

// QMediaPlayer on Qt's GStreamer back end. It plays in real time and ends
// even with no sound device at all, where QSoundEffect would never end.
class MediaWavePlayer final : public WavePlayer {
public:
    bool play(const QString& path) override
    {
        stop();
        error_.clear();
        failed_ = false;
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            error_ = QStringLiteral("The sound file %1 cannot be read.").arg(path);
            return false;
        }
        // A fresh player for every message: one that played before may still
        // hold the end of that stream, and report the new one ended as soon
        // as it is loaded (seen on a busy machine), which would let
        // push-to-talk go under the message.
        newPlayer();
        player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
        player_->play();
        return true;
    }

    bool isPlaying() const override
    {
        return player_ && !failed_ && player_->playbackState() == QMediaPlayer::PlayingState;
    }

    void stop() override
    {
        if (player_)
            player_->stop();
    }

    void close() override
    {
        player_.reset();
        output_.reset();
    }

    QString errorString() const override { return error_; }

private:
    void newPlayer()
    {
        close();
        player_ = std::make_unique<QMediaPlayer>();
        output_ = std::make_unique<QAudioOutput>();
        player_->setAudioOutput(output_.get());
        // A stream that cannot be played leaves the player in its playing
        // state; only the error tells.
        connect(
            player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& s) {
                if (failed_)
                    return;
                failed_ = true;
                error_ = QStringLiteral("The sound file %1 cannot be played: %2")
                             .arg(player_->source().toLocalFile(), s);
                player_->stop();
            });
    }

    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    QString error_;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<WavePlayer> makeWavePlayer()
{
    return makeService<WavePlayer, MediaWavePlayer>();
}

void setWavePlayerMaker(Maker<WavePlayer> maker)
{
    installedMaker<WavePlayer>() = std::move(maker);
}

} // namespace platform
