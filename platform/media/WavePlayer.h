#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace platform::media {

// The bytes of a wave file when they hold a RIFF/WAVE image, nothing when the file is missing, unreadable or
// not a wave. What the players play and what counts as audible in tests.
std::optional<QByteArray> readWave(const QString& path);
bool isWave(const QByteArray& bytes);

// A wave image built into the program by its resource name ("BUTTON_CLICK"); empty when there is none.
QByteArray embeddedWave(const QString& name);

// Asynchronous wave playback, one sound at a time: a new request stops the sound that plays, and a file that
// is missing or cannot be played gives silence, never a default sound and never an error.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Starts the wave file and returns at once.
    virtual void playFile(const QString& path) = 0;
    // Starts a wave image held in memory and returns at once; the player keeps its own copy.
    virtual void playWave(const QByteArray& wave) = 0;
    virtual void stop() = 0;

    // The program's player: the real one unless a test has installed a double (not owned; nullptr restores).
    static WavePlayer& current();
    static void install(WavePlayer* player);
};

// The real player on QtMultimedia. Without a sound device (a CI machine) it stays silent.
class QtWavePlayer : public WavePlayer {
public:
    QtWavePlayer();
    ~QtWavePlayer() override;
    void playFile(const QString& path) override;
    void playWave(const QByteArray& wave) override;
    void stop() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::media
