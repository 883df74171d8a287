// Enter at the monitor as soon as it shows: the Marlbeck executable on a virtual display of its own, bare and under
// openbox, the keys typed at once after the log-in with no click on the list. No icon is focused then: Enter opens
// nothing and the error log stays empty; once a letter has found an icon, Enter opens that icon's action panel.
#include "tests/support/e2e/RoadTable.h"

#include <QFile>

namespace {

class EnterAtStart : public e2e::RoadsOnDisplays<EnterAtStart> {
public:
    // PC1 and PC2, the server started and the operator logged in; the monitor holds the keyboard as the start leaves
    // it.
    void start()
    {
        for (int n = 1; n <= 2; ++n)
            server.addWorkstation(n, QStringLiteral("WS%1").arg(n), QStringLiteral("10.0.0.%1").arg(n));
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
    }
    bool errorLogged() const { return QFile::exists(server.dataPath() + "/Error.log"); }
};

const e2e::Road<EnterAtStart> EnterRoads[] = {
    // Enter twice, then Space: the counter sale's cashier opens, so both Enters were handled, and they opened nothing.
    {"EnterOpensNothing",
     [](EnterAtStart& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{Return}{Return} "));
         t.expectThat([&] { return t.x.findWindow(QStringLiteral("Cashier")).has_value(); },
                      "Space after the Enters opened no cashier");
         EXPECT_FALSE(t.x.findWindow(QStringLiteral("Workstation Menu")).has_value());
         EXPECT_FALSE(t.errorLogged());
     }},
    // The letter p finds PC1, and Enter opens its panel.
    {"EnterOpensTheIconALetterFound",
     [](EnterAtStart& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{Return}p{Return}"));
         t.expectThat([&] { return t.x.findWindow(QStringLiteral("Workstation Menu")).has_value(); },
                      "no action panel");
         EXPECT_FALSE(t.errorLogged());
     }},
};

TEST_P(EnterAtStart, EnterActsOnlyOnAnIconTheOperatorChose)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(EnterAtStart, EnterRoads);

} // namespace
