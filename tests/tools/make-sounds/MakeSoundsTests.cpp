#include "tools/make-sounds/Synth.h"

#include "common/clsMultiMedia.h"
#include "platform/media/WavePlayer.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tools::sounds;

namespace {

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

TEST(MakeSoundsTest, WritesTheSoundOfEveryNumber)
{
    const QStringList names = numberedNames();
    ASSERT_EQ(names.size(), 26);
    for (int n = 1; n <= 26; ++n)
        EXPECT_EQ(names[n - 1], common::clsMultiMedia::SoundName(n)) << n;
}

// Every sound is a plain wave the player can take: PCM, mono, 16 bits at 22050 Hz, with a header that
// matches its length; short; clearly audible and never clipped; the same bytes on every build.
TEST(MakeSoundsTest, EverySoundIsAShortCleanWave)
{
    for (const QString& name : numberedNames() + resourceNames()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray w = wave(name);
        ASSERT_GT(w.size(), 44);
        ASSERT_TRUE(platform::media::isWave(w));
        EXPECT_EQ(u32(w, 4), quint32(w.size() - 8));
        EXPECT_EQ(w.mid(12, 4), "fmt ");
        EXPECT_EQ(u16(w, 20), 1); // PCM
        EXPECT_EQ(u16(w, 22), 1); // mono
        EXPECT_EQ(u32(w, 24), 22050u);
        EXPECT_EQ(u32(w, 28), 44100u);
        EXPECT_EQ(u16(w, 32), 2);
        EXPECT_EQ(u16(w, 34), 16);
        EXPECT_EQ(w.mid(36, 4), "data");
        EXPECT_EQ(u32(w, 40), quint32(w.size() - 44));

        const int samples = (w.size() - 44) / 2;
        EXPECT_GE(samples, 22050 / 50); // at least 20 ms
        EXPECT_LE(samples, 22050);      // at most a second
        int peak = 0;
        for (int i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(int(qint16(u16(w, 44 + 2 * i)))));
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(int(qint16(u16(w, w.size() - 2)))), 2000); // fades out, no click at the end

        EXPECT_EQ(wave(name), w);
    }
    EXPECT_TRUE(wave("NoSuchSound").isEmpty());
}

TEST(MakeSoundsTest, TheToolBarClickIsBuiltIntoThePrograms)
{
    EXPECT_EQ(wave("BUTTON_CLICK").size(), 3464);
    EXPECT_EQ(platform::media::embeddedWave("BUTTON_CLICK"), wave("BUTTON_CLICK"));
}
