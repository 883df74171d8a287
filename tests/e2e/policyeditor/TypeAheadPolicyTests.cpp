// Keys typed ahead in the rate policy editor: the Marlbeck executable on a virtual display of its own, bare and under
// openbox, worked as a fast operator works it. Each row is the click that opens a box (New's name box, a rate box) and
// the text for it, sent at once from outside with no wait and no key pressed twice; what the files hold is what was
// typed.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include "platform/ini/Profile.h"

#include <QTest>

namespace {

using e2e::Wait;

class PolicyTypeAhead : public e2e::RoadsOnDisplays<PolicyTypeAhead> {
public:
    // The editor from the main window's Setting button, holding the keyboard.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((editor = e2e::openFromTheMainWindow(x, 7, QStringLiteral("Policy"))))
            << "no editor from the Setting button";
    }

    QString data(const QString& file, const QString& section, const QString& key) const
    {
        return platform::Profile::getString(server.dataPath() + "/" + file, section, key, QStringLiteral("<missing>"),
                                            255);
    }
    std::optional<Window> editor;
};

const e2e::Road<PolicyTypeAhead> PolicyRoads[] = {
    // New, and the new policy's name and Enter at once: the policy in force.
    {"NewPolicy",
     [](PolicyTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.x.click(t.editor->id, e2e::policy::NewButton);
         t.typeAhead(QStringLiteral("Night Owls{Return}"));
         t.expectThat(
             [&] {
                 return t.data("Corda.ini", "Policies", "Default") == "Night Owls" &&
                        t.data("Corda.ini", "Policies", "List") == "|Default|Night Owls|";
             },
             "the policy in force, and the one listed, is not the one typed");
     }},
    // A click into the member's rate, the rate typed over it at once, and Apply: the file holds it.
    {"ARateTypedAfterAClick",
     [](PolicyTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.x.click(t.editor->id, e2e::policy::MemberBox);
         t.typeAhead(QStringLiteral("{ctrl+a}6.5"));
         t.x.click(t.editor->id, e2e::policy::ApplyButton);
         t.expectThat([&] { return t.data("Default.chr", "Normal", "Normal") == "|$3.00|$6.50|"; },
                      "the rate typed is not stored");
     }},
};

TEST_P(PolicyTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(PolicyTypeAhead, PolicyRoads);

} // namespace
