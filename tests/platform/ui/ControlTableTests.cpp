// A window's controls laid out from their table: made in order on their containers, named, placed and captioned.
#include "platform/ui/ControlTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds small tables on a bare window and checks the resulting widgets through Qt's own getters.
// The first test looks controls up by name and compares parent, place, text and order; the second
// expects failed lookups to end the process.
void alignRight(QWidget* control)
{
    // The cast is unchecked, so only a QLabel row may name this function.
    static_cast<QLabel*>(control)->setAlignment(Qt::AlignRight);
}

TEST(ControlTable, MakesEachRowInOrderOnItsContainerPlacedInTwipsAndCaptioned)
{
    QWidget window;
    const ControlTable table(&window,
                             {
                                 {kind<QGroupBox>, "fraData", "Data", 150, 300, 4500, 3000},
                                 {kind<QLabel>, "lblName", "Name :", 120, 240, 900, 255, "fraData", alignRight},
                                 {kind<QLineEdit>, "txtName", nullptr, 1080, 225, 2400, 285, "fraData"},
                                 {kind<QPushButton>, "cmdOK", "OK", 3300, 3450, 1200, 375},
                             });

    auto* frame = table.get<QGroupBox>("fraData");
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_EQ(frame->title(), "Data");
    // Fifteen twips make a pixel: 150, 300, 4500, 3000 become 10, 20, 300, 200.
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 300, 200));

    auto* name = table.get<QLabel>("lblName");
    EXPECT_EQ(name->parentWidget(), frame);
    EXPECT_EQ(name->objectName(), "lblName");
    EXPECT_EQ(name->text(), "Name :");
    // Equality holds because setAlignment replaces the label's default flags, the vertical one
    // included.
    EXPECT_EQ(name->alignment(), Qt::AlignRight);
    // Relative to the frame, not the window: 120 / 15 = 8, 240 / 15 = 16.
    EXPECT_EQ(name->geometry(), QRect(8, 16, 60, 17));

    EXPECT_TRUE(table.get<QLineEdit>("txtName")->text().isEmpty());
    EXPECT_EQ(table.get<QPushButton>("cmdOK")->text(), "OK");
    // Created in the table's order, so a later row stacks over an earlier one of the same container.
    EXPECT_EQ(window.children().indexOf(frame), 0);
    EXPECT_EQ(frame->children().indexOf(name) + 1, frame->children().indexOf(table.widget("txtName")));
}

TEST(ControlTableDeathTest, ANameTheTableLacksOrAControlOfAnotherTypeStopsTheProgram)
{
    QWidget window;
    const ControlTable table(&window, {{kind<QLabel>, "lblName", "Name :", 0, 0, 900, 255}});
    // The statement dies in a child process, so the table remains usable for the next check.
    EXPECT_DEATH(table.widget("lblNone"), "no row is named \"lblNone\"");
    EXPECT_DEATH(table.get<QPushButton>("lblName"), "not of the type asked for");
}

} // namespace
