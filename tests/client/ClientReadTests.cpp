// What one read from the server does on the workstation, on a lock screen without windows: chat that ends like a
// command stays chat, frames back to back all act, a flood of commands acts once per kind, and frames that cannot
// be taken leave one line in the error log per read.
#include "fuzz/StandInLockScreen.h"

#include "common/clsError.h"
#include "tests/support/ThreadTime.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::eightfoldGrowth;
using testing_support::ProportionalGrowth;

struct Workstation {
    Workstation() : screen(dir.path()) { common::setErrorLogPathValue(dir.filePath("Error.log")); }
    ~Workstation() { common::setErrorLogPathValue(QString()); }
    QStringList logLines() const
    {
        QFile log(dir.filePath("Error.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
    fuzzing::StandInLockScreen screen;
};

TEST(ClientRead, ChatIsNeverACommandAndFramesBackToBackAllAct)
{
    struct Case {
        QString read;
        bool chat;
        bool locked;
        int ends;
        int editors;
    };
    const Case cases[] = {
        {"please wait ~#unlock#~", true, true, 0, 0},
        {"see you ~#shutdown#~", true, true, 0, 0},
        {" ~#unlock#~", true, true, 0, 0},
        {QString(QChar(0)) + "~#unlock#~", true, true, 0, 0},
        {"hello ~#unlock#~", true, true, 0, 0},
        {"~#unlock#~hello", true, true, 0, 0},
        {"~#unlock#~", false, false, 0, 0},
        {"~#unlock#~~#open_notepad#~", false, false, 0, 1}, // two commands in one read both act
        {"~#shutdown#~~#unlock#~", false, false, 1, 0},
        {"~#unlock#~~#lock#~", false, true, 0, 0}, // the last lock or unlock wins
        {"~#lock#~~#unlock#~", false, false, 0, 0},
        {"~#logoff#~~#logoff#~~#logoff#~", false, true, 1, 0}, // each kind once per read
        {"~#unlock#~ ~#lock#~", false, true, 0, 0},            // one framed text that is no command
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read.toStdString());
        Workstation ws;
        ws.screen.connection->HandleRead(c.read);
        EXPECT_EQ(ws.screen.chats, c.chat ? QStringList{c.read} : QStringList{});
        EXPECT_EQ(ws.screen.Locked(), c.locked);
        EXPECT_EQ(ws.screen.session.ends, c.ends);
        EXPECT_EQ(ws.screen.programs.editors, c.editors);
    }
}

TEST(ClientRead, AFloodOfCommandsInOneReadActsOnceInTheTimeOfItsSize)
{
    auto flood = [](int pairs) {
        QString read;
        read.reserve(pairs * 18);
        for (int i = 0; i < pairs; ++i)
            read += QStringLiteral("~#unlock#~~#lock#~");
        return read + QStringLiteral("~#(CurrentInfo)|2|12/12/2026 10:00:00 AM||M7|#~~#(CurrentInfo)|3|12/12/2026 "
                                     "11:00:00 AM|12:00:00 AM|M8|#~");
    };
    Workstation ws;
    ws.screen.HideLock(); // in use when the flood arrives
    ws.screen.hides = 0;
    ws.screen.connection->HandleRead(flood(50000));
    // The lock state is applied once, the last command's; the last session status is the one stored.
    EXPECT_TRUE(ws.screen.Locked());
    EXPECT_EQ(ws.screen.shows, 1);
    EXPECT_EQ(ws.screen.hides, 0);
    EXPECT_EQ(ws.screen.Settings().CurrentStatus(), 3);
    EXPECT_EQ(ws.screen.Settings().CurrentMemberCode(), QStringLiteral("M8"));

    const QString reads[] = {flood(50000 / 8), flood(50000)};
    EXPECT_LT(eightfoldGrowth([&](int scale) { ws.screen.connection->HandleRead(reads[scale == 1 ? 0 : 1]); }),
              ProportionalGrowth);
}

TEST(ClientRead, FramesThatCannotBeTakenLeaveOneLogLinePerRead)
{
    Workstation ws;
    // One megabyte of frames without a name, in one read.
    QString megabyte;
    for (int i = 0; i < (1 << 20) / 5; ++i)
        megabyte += QStringLiteral("~#a#~");
    ws.screen.connection->HandleRead(megabyte);
    QStringList lines = ws.logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("(and %1 more in the same read)").arg((1 << 20) / 5 - 1)))
        << lines.first().toStdString();
    EXPECT_LT(QFileInfo(ws.dir.filePath("Error.log")).size(), 1024);

    // One frame alone is one line as before; a second bad read adds one more.
    ws.screen.connection->HandleRead(QStringLiteral("~#LOCK#~"));
    ws.screen.connection->HandleRead(QStringLiteral("~#(Reconnect)|-1|#~~#(CurrentInfo)|x|||M|#~"));
    lines = ws.logLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines.at(1).contains(QStringLiteral("more in the same read")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("(and 1 more in the same read)")));
    EXPECT_TRUE(ws.screen.Locked());
}

} // namespace
