#pragma once

#include "platform/media/WavePlayer.h"

#include <QList>

namespace testing_support {

// Records every sound asked for and plays none; installs itself while alive. A request that the real player
// would hear (an existing wave file, a wave image) becomes the sound that plays, and any request ends the
// one before, as with the real player.
class RecordingPlayer : public platform::media::WavePlayer {
public:
    struct Request {
        QString path;    // the file asked for; empty for a wave image
        QByteArray wave; // the image asked for
        bool audible = false;
    };

    RecordingPlayer();
    ~RecordingPlayer() override;

    void playFile(const QString& path) override;
    void playWave(const QByteArray& wave) override;
    void stop() override { m_playing.reset(); }

    const QList<Request>& requests() const { return m_requests; }
    // The files of the requests that were heard, in order.
    QStringList heard() const;
    // The sound playing now (the last audible request, unless a later one cut it), if any.
    const std::optional<Request>& playing() const { return m_playing; }
    void clear();

private:
    QList<Request> m_requests;
    std::optional<Request> m_playing;
};

} // namespace testing_support
