#include "platform/media/WavePlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QUrl>

// The build's sound resources (the tool bar's click), made by tools/make-sounds. Registered by name from the
// global namespace, which is also what pulls them out of their static library into every program.
static void registerSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace platform::media {

namespace {
WavePlayer* g_installed = nullptr;
} // namespace

bool isWave(const QByteArray& bytes)
{
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

std::optional<QByteArray> readWave(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (!isWave(bytes))
        return std::nullopt;
    return bytes;
}

QByteArray embeddedWave(const QString& name)
{
    static const bool registered = (registerSoundResources(), true);
    Q_UNUSED(registered);
    if (name.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = readWave(":/sounds/" + name + ".wav");
    return bytes ? *bytes : QByteArray();
}

WavePlayer& WavePlayer::current()
{
    static QtWavePlayer real;
    return g_installed ? *g_installed : real;
}

void WavePlayer::install(WavePlayer* player)
{
    g_installed = player;
}

struct QtWavePlayer::Impl {
    // Owned by the application as well, so that the program-wide player, which outlives it, never ends a
    // sound effect after the sound system has gone.
    QPointer<QSoundEffect> effect;
    std::unique_ptr<QTemporaryFile> image; // the file behind the last wave played from memory

    ~Impl() { delete effect.data(); }

    // The sound device is looked for at each sound, not at start-up: a program that plays nothing never
    // touches the sound system, and a device that comes later (a sound server started after us) is used.
    QSoundEffect* ready()
    {
        if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty())
            return nullptr;
        if (!effect)
            effect = new QSoundEffect(QCoreApplication::instance());
        return effect.data();
    }

    void start(const QString& file)
    {
        QSoundEffect* e = ready();
        if (!e)
            return;
        e->stop();
        const QUrl url = QUrl::fromLocalFile(file);
        if (e->source() != url)
            e->setSource(url); // loads in the background; play() starts the sound once it is loaded
        e->play();
    }
};

QtWavePlayer::QtWavePlayer() : d(std::make_unique<Impl>()) {}
QtWavePlayer::~QtWavePlayer() = default;

void QtWavePlayer::playFile(const QString& path)
{
    stop();
    if (!readWave(path))
        return;
    d->start(path);
}

void QtWavePlayer::playWave(const QByteArray& wave)
{
    stop();
    if (!isWave(wave))
        return;
    auto image = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("cafe-sound-XXXXXX.wav")));
    if (!image->open() || image->write(wave) != wave.size() || !image->flush())
        return;
    if (d->effect)
        d->effect->setSource(QUrl()); // let go of the previous image before it is removed
    d->image = std::move(image);
    d->start(d->image->fileName());
}

void QtWavePlayer::stop()
{
    if (d->effect)
        d->effect->stop();
}

} // namespace platform::media
