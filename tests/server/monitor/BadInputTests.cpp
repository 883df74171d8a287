// What workstations may throw at the server's two windows: a megabyte of chat, binary bytes and a hundred unknown
// names at once. Both windows must stay usable, and the window thread must keep handling events between the
// pieces as it does for ordinary chat.
#include "tests/server/shell/ConnectionFixture.h"

#include "controls/advCommandButton.h"
#include "platform/ui/ListView.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmDetect.h"
#include "server/monitor/frmWorkstationMessage.h"

#include <QLabel>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTimer>

using namespace marlbeck;
using namespace connection_tests;

namespace {

using BadInput = ConnectionFixture;

// The longest time the window thread goes without handling its events while `work` and what it sets off run:
// a timer asks every 10 ms and measures the gaps between its ticks.
qint64 longestPause(const std::function<void()>& work, const std::function<bool()>& done)
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
    int ticks = 0;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (ticks++ > 0)
            longest = std::max(longest, clock.restart());
        else
            clock.start();
    });
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 1; }));
    work();
    EXPECT_TRUE(QTest::qWaitFor(done, 20000));
    // The pause that ended with the work is counted at the tick after it.
    const int after = ticks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > after; }));
    return longest;
}

TEST_F(BadInput, AFloodOfChatAndAHundredUnknownNamesLeaveBothWindowsUsable)
{
    addWorkstation(1, "PC-01", "ALPHA", "10.0.0.1");
    start();
    AppOptions().setSTGAutoDetect(true);
    wsim::Workstation& alpha = connectStation("ALPHA", "10.0.0.1");
    ASSERT_TRUE(identified(2));
    const auto shown = [] {
        const frmWorkstationMessage* chat = forms::Loaded<frmWorkstationMessage>();
        return chat ? chat->txtMessage->toPlainText() : QString();
    };

    // The same run's measure: the longest chat the window shows, one line without a break, as it comes.
    qint64 ordinary = 0;
    for (int i = 0; i < 3; ++i) {
        const QString text = QString(32760, 'x') + QStringLiteral("#end%1").arg(i);
        ordinary = std::max(
            ordinary, longestPause([&] { alpha.sendText(text); }, [&] { return shown().endsWith(text.right(5)); }));
    }

    // A megabyte without a line break and binary bytes. What was sent still leaves when the workstation
    // closes, and the server reads all of it before it sees the close.
    QByteArray binary(1 << 16, '\0');
    QRandomGenerator generator(21);
    for (char& b : binary)
        b = char(generator.bounded(256));
    const qint64 flood = longestPause(
        [&] {
            alpha.sendChat(QString(1 << 20, 'x'));
            alpha.sendBytes(binary);
            alpha.close();
        },
        [&] { return element(1)->State() == platform::sck::Closed; });
    EXPECT_LE(shown().size(), 32767);
    std::printf("[          ] longest pause of the window thread: %lld ms for the longest chat shown, %lld ms for a "
                "megabyte of chat and 64 KB of binary bytes\n",
                static_cast<long long>(ordinary), static_cast<long long>(flood));
    // Each pause of the flood is about what one chat of the longest shown length costs (with room for the noise
    // of a loaded machine): nothing is laid out beyond what the window shows.
    EXPECT_LE(flood, 4 * ordinary);

    // The workstation comes back and writes; a hundred unknown workstations connect at once.
    const int identifications = main().cboComputer->count();
    alpha.connectTo(QStringLiteral("127.0.0.1"), 3114);
    ASSERT_TRUE(identified(identifications + 2)); // on connecting and when asked
    alpha.sendChat("last words");
    ASSERT_TRUE(waitFor([&] { return shown().startsWith("last words"); }));
    wsim::Fleet fleet(100, "NEW", "10.1.");
    const qint64 names = longestPause([&] { fleet.connectAll(); },
                                      [] {
                                          const frmDetect* d = forms::Loaded<frmDetect>();
                                          return d && d->lvFound->ListItems().Count() == 100;
                                      });
    std::printf("[          ] %lld ms for a hundred unknown workstations at once\n", static_cast<long long>(names));
    EXPECT_LE(names, 4 * ordinary);

    // The detection window adds the first of its rows.
    frmDetect& detect = *forms::Loaded<frmDetect>();
    const QString first = detect.lvFound->ListItems().Item(1)->Text();
    click(detect.cmdAdd);
    EXPECT_EQ(detect.lvFound->ListItems().Count(), 99);
    EXPECT_EQ(WorkstationList().Caption(2), first);

    // The chat window answers the workstation that wrote.
    frmWorkstationMessage& chat = *forms::Loaded<frmWorkstationMessage>();
    EXPECT_EQ(chat.lblSenderName->text(), "PC-01");
    click(chat.cmdReply);
    QTest::keyClicks(chat.txtMessage, "please stop");
    click(chat.cmdSend);
    ASSERT_TRUE(waitFor([&] { return alpha.chats() == QStringList{"please stop"}; }));
}

} // namespace
