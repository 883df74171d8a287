// The column drag of the data windows' grids: armed by a header press, started by a long enough left-button move
// over the header, dropped only on the header.
#include "server/datawindows/ColumnDrag.h"

#include <gtest/gtest.h>

using marlbeck::ColumnDrag;

namespace {

struct MoveCase {
    const char* name;
    int pressRow;
    int button;
    int moveRow;
    double dx, dy;
    bool starts;
};

TEST(ColumnDrag, StartsOnlyFromAHeaderPressWithTheLeftButtonAloneAfterFiftyTwips)
{
    const MoveCase cases[] = {
        {"49 twips across", 0, 1, 0, 49, 0, false},
        {"50 twips across", 0, 1, 0, 50, 0, true},
        {"25 across and 25 down", 0, 1, 0, 25, -25, true},
        {"a fraction short of 50 rounds to 50", 0, 1, 0, 49.6, 0, true},
        {"both buttons held", 0, 3, 0, 200, 0, false},
        {"right button", 0, 2, 0, 200, 0, false},
        {"the pointer over a data row", 0, 1, 2, 200, 0, false},
        {"the press on a data row", 1, 1, 0, 200, 0, false},
    };
    for (const MoveCase& c : cases) {
        ColumnDrag drag;
        drag.MouseDown(c.pressRow, 1000, 100);
        EXPECT_EQ(drag.MouseMove(c.button, c.moveRow, 3, 1000 + c.dx, 100 + c.dy), c.starts) << c.name;
        EXPECT_EQ(drag.DragColumn(), c.starts ? 3 : -1) << c.name;
    }
}

TEST(ColumnDrag, AStartedDragMovesItsColumnOnlyWhenDroppedOnTheHeaderAndARepressArmsAgain)
{
    ColumnDrag drag;
    EXPECT_EQ(drag.DragDrop(0), -1); // nothing dragged yet
    drag.MouseDown(0, 500, 100);
    EXPECT_FALSE(drag.MouseMove(1, 0, 2, 520, 100)); // short: tested again at the next move
    ASSERT_TRUE(drag.MouseMove(1, 0, 2, 600, 100));
    EXPECT_FALSE(drag.MouseMove(1, 0, 4, 900, 100)); // one drag at a time
    drag.MouseUp();
    EXPECT_FALSE(drag.DragReady());
    EXPECT_EQ(drag.DragDrop(3), -1); // over a data row
    EXPECT_EQ(drag.DragDrop(0), 2);
    // The column stays until the next header press arms again.
    drag.MouseDown(0, 10, 10);
    EXPECT_EQ(drag.DragColumn(), -1);
    EXPECT_EQ(drag.DragDrop(0), -1);
}

} // namespace
