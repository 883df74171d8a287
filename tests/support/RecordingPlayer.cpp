/*
 * Takes the wave player's place and plays nothing: each request is recorded, with whether its data
 * reads as a wave.
 */
#include "tests/support/RecordingPlayer.h"

namespace testing_support {

RecordingPlayer::RecordingPlayer()
{
    platform::media::WavePlayer::install(this);
}
RecordingPlayer::~RecordingPlayer()
{
    platform::media::WavePlayer::install(nullptr);
}

void RecordingPlayer::playFile(const QString& path)
{
    Request r{path, {}, platform::media::readWave(path).has_value()};
    m_requests << r;
    // A new request ends the one before it, even when the new one is not audible.
    m_playing.reset();
    if (r.audible)
        m_playing = r;
}

void RecordingPlayer::playWave(const QByteArray& wave)
{
    Request r{QString(), wave, platform::media::isWave(wave)};
    m_requests << r;
    m_playing.reset();
    if (r.audible)
        m_playing = r;
}

QStringList RecordingPlayer::heard() const
{
    QStringList out;
    // Waves handed over as bytes carry no path, so they share one fixed name.
    for (const Request& r : m_requests)
        if (r.audible)
            out << (r.path.isEmpty() ? QStringLiteral("<wave>") : r.path);
    return out;
}

void RecordingPlayer::clear()
{
    m_requests.clear();
    m_playing.reset();
}

} // namespace testing_support
