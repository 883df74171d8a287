#include "platform/media/WavePlayer.h"

#include "tests/support/ProgramFolder.h"

#include <QCoreApplication>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

// A short, valid wave image: 16-bit mono PCM, a few samples of a ramp.
QByteArray smallWave()
{
    QByteArray data;
    for (qint16 s = 0; s < 2000; s += 100) {
        char b[2];
        qToLittleEndian(s, b);
        data.append(b, 2);
    }
    auto le32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto le16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    return "RIFF" + le32(36 + quint32(data.size())) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(22050) +
           le32(44100) + le16(2) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

} // namespace

TEST(WaveTest, OnlyRiffWaveImagesCount)
{
    testing_support::ProgramFolder folder;
    folder.write("good.wav", smallWave());
    folder.write("empty.wav", "");
    folder.write("text.wav", "this is not a sound");
    folder.write("avi.wav", "RIFF\x10\0\0\0AVI LIST");
    folder.write("short.wav", "RIFF");

    EXPECT_EQ(readWave(folder.file("good.wav")), smallWave());
    for (const char* name : {"empty.wav", "text.wav", "avi.wav", "short.wav", "missing.wav", "Data"})
        EXPECT_FALSE(readWave(folder.file(name))) << name;
    EXPECT_FALSE(readWave(QString()));
}

TEST(WaveTest, TheClickIsBuiltIn)
{
    const QByteArray click = embeddedWave("BUTTON_CLICK");
    EXPECT_EQ(click.size(), 3464);
    EXPECT_TRUE(isWave(click));
    EXPECT_TRUE(embeddedWave("NO_SUCH_SOUND").isEmpty());
    EXPECT_TRUE(embeddedWave(QString()).isEmpty());
}

// Whatever the machine has (a CI machine has no sound device), the real player returns at once and fails
// on nothing: a good file, a missing one, a non-wave, an image, and sounds cut short by the next.
TEST(QtWavePlayerTest, NeverFailsOrHangs)
{
    testing_support::ProgramFolder folder;
    folder.write("good.wav", smallWave());
    folder.write("text.wav", "not a wave");
    {
        QtWavePlayer player;
        player.playFile(folder.file("good.wav"));
        player.playFile(folder.file("missing.wav"));
        player.playFile(folder.file("text.wav"));
        player.playWave(smallWave());
        player.playWave("garbage");
        player.playWave(embeddedWave("BUTTON_CLICK"));
        player.playFile(folder.file("good.wav"));
        QCoreApplication::processEvents();
        player.stop();
        player.playWave(smallWave()); // ended while it may still be loading
    }
    // Each call returned: a player that hung would never get here, whatever the machine's load.
    QCoreApplication::processEvents();
}
