// Keys typed ahead in the operators and security levels window: the Marlbeck executable on a virtual display of its
// own, bare and under openbox, worked as a fast operator works it. Each row is the key or click that begins a record
// or opens a panel (New, Edit, Address...) and the text for it, sent at once from outside with no wait and no key
// pressed twice. Tab goes through the boxes in the order they stand, and what is stored is what was typed into the
// box the operator saw.
#include "tests/support/e2e/MainToolbar.h"
#include "tests/support/e2e/RoadTable.h"
#include "tests/support/e2e/ServerWindows.h"

#include <QTest>

namespace {

using e2e::Wait;

class OperatorsTypeAhead : public e2e::RoadsOnDisplays<OperatorsTypeAhead> {
public:
    // The operators window from the Setting menu, holding the keyboard in its grid on the default operator's row.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_NO_FATAL_FAILURE(logIn());
        ASSERT_TRUE((window = e2e::openFromTheMainWindow(x, 7, QStringLiteral("Password"), 2)))
            << "no operators window from the Setting menu";
        ASSERT_TRUE(x.clickToFocus(window->id, FirstRow)) << "the operators window takes no keys";
    }

    // Places in the window: the first row of the grid, and the Address... button of the operators frame.
    static constexpr QPoint FirstRow{200, 40};
    static constexpr QPoint AddressButton = e2e::middleOf(120 + 1860, 5100 + 1890, 1200, 285);
    std::optional<Window> window;
};

const e2e::Road<OperatorsTypeAhead> OperatorsRoads[] = {
    // Alt+N, then the full name, user, password, past the level box to the telephone; Address... and the street:
    // each box takes its own text, the street the street box of the panel in front.
    {"NewOperatorWithAnAddress",
     [](OperatorsTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.typeAhead(QStringLiteral("{alt+n}Clerk One{Tab}clerk{Tab}till42{Tab}{Tab}555-0100"));
         t.expectThat([&] { return t.x.colourAt(*t.window, e2e::operators::FullNameBox) == QColor(Qt::white); },
                      "no boxes after New");
         t.x.click(t.window->id, OperatorsTypeAhead::AddressButton);
         t.typeAhead(QStringLiteral("1 Main St{Return}"));
         t.expectStored(QStringLiteral("SELECT FullName, UserName, Telephone, AddStreet FROM [SETTING Password] WHERE "
                                       "UserName = 'clerk'"),
                        QStringLiteral("Clerk One|clerk|555-0100|1 Main St"));
     }},
    // On the levels tab, Alt+N, the level's name and Enter.
    {"NewLevel",
     [](OperatorsTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         t.x.click(t.window->id, e2e::operators::LevelTab);
         t.typeAhead(QStringLiteral("{alt+n}Night Staff{Return}"));
         t.expectStored(QStringLiteral("SELECT Level FROM [(Security Level)] WHERE Level = 'Night Staff'"),
                        QStringLiteral("Night Staff"));
     }},
    // Alt+D (Edit), the full name replaced (Ctrl+A selects it), and Enter.
    {"EditOperator",
     [](OperatorsTypeAhead& t) {
         ASSERT_NO_FATAL_FAILURE(t.start());
         const QString before = t.query(QStringLiteral("SELECT COUNT(*) FROM [SETTING Password]"));
         t.typeAhead(QStringLiteral("{alt+d}{ctrl+a}Head Clerk{Return}"));
         t.expectStored(QStringLiteral("SELECT COUNT(*) FROM [SETTING Password] WHERE FullName = 'Head Clerk'"),
                        QStringLiteral("1"));
         EXPECT_EQ(t.query(QStringLiteral("SELECT COUNT(*) FROM [SETTING Password]")), before);
     }},
};

TEST_P(OperatorsTypeAhead, EveryKeyLandsInTheBoxTheOperatorSees)
{
    walk();
    EXPECT_EQ(server.state(), QProcess::Running);
}

INSTANTIATE_ROADS(OperatorsTypeAhead, OperatorsRoads);

} // namespace
