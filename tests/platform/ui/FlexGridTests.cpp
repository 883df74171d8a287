// The flex grid: structure, current cell and selection, cell formats, keys and mouse, binding to a data member.
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/runtime/Error.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "tests/support/ThreadTime.h"
#include "tests/support/ErrorOf.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {
using testing_support::errorOf;

// A data source over a small database with one member, "Items".
class ItemSource : public DataSource {
public:
    explicit ItemSource(const QString& folder)
    {
        const QString file = folder + "/Items.mdb";
        Connection::CreateDatabase(file, "123456");
        m_connection = std::make_shared<Connection>();
        m_connection->Open(
            QString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=123456").arg(file));
        m_connection->Execute("CREATE TABLE Items (Code TEXT, Name TEXT, Stock INTEGER)");
        m_connection->Execute("INSERT INTO Items VALUES ('P002', 'Coffee', 4)");
        m_connection->Execute("INSERT INTO Items VALUES ('P001', 'Tea', 12)");
        m_connection->Execute("INSERT INTO Items VALUES ('P003', 'Cake', 0)");
        addDataMember("Items");
    }
    ConnectionPtr connection() const { return m_connection; }
    int answered = 0;

protected:
    RecordsetPtr GetDataMember(const QString& member) override
    {
        if (member != "Items")
            return nullptr;
        ++answered;
        auto rs = std::make_shared<Recordset>();
        rs->Open("SELECT Code, Name AS [Item Name], Stock FROM Items ORDER BY Code", m_connection, adOpenStatic,
                 adLockBatchOptimistic);
        return rs;
    }

private:
    ConnectionPtr m_connection;
};
} // namespace

TEST(FlexGrid, BoundToADataMemberShowsTheHeaderAndTheRows)
{
    QTemporaryDir dir;
    ItemSource source(dir.path());
    FlexGrid grdItems;
    grdItems.setFixedCols(0);
    grdItems.setColWidth(0, 3000);
    grdItems.setDataMember("Items");
    grdItems.setDataSource(&source);
    EXPECT_EQ(source.answered, 1);
    ASSERT_EQ(grdItems.Rows(), 4);
    ASSERT_EQ(grdItems.Cols(), 3);
    EXPECT_EQ(grdItems.FixedRows(), 1);
    EXPECT_EQ(grdItems.TextMatrix(0, 0), "Code");
    EXPECT_EQ(grdItems.TextMatrix(0, 1), "Item Name");
    EXPECT_EQ(grdItems.TextMatrix(0, 2), "Stock");
    EXPECT_EQ(grdItems.TextMatrix(1, 0), "P001");
    EXPECT_EQ(grdItems.TextMatrix(2, 1), "Coffee");
    EXPECT_EQ(grdItems.TextMatrix(3, 2), "0");
    EXPECT_EQ(grdItems.ColWidth(0), 960); // binding shows the member's own widths again
    EXPECT_EQ(grdItems.Row(), 1);

    // A filter shows on the next refresh; binding again asks the source anew.
    grdItems.boundRecordset()->setFilter("[Stock] > 1");
    grdItems.Refresh();
    EXPECT_EQ(grdItems.Rows(), 3);
    source.connection()->Execute("INSERT INTO Items VALUES ('P004', 'Soda', 7)");
    grdItems.setDataSource(&source);
    EXPECT_EQ(source.answered, 2);
    EXPECT_EQ(grdItems.Rows(), 5);
    EXPECT_EQ(grdItems.TextMatrix(4, 1), "Soda");

    // Another consumer bound anew to the same member redraws this one too.
    FlexGrid other;
    other.setDataMember("Items");
    source.connection()->Execute("DELETE FROM Items WHERE Code = 'P004'");
    other.setDataSource(&source);
    EXPECT_EQ(grdItems.Rows(), 4);
    EXPECT_EQ(grdItems.boundRecordset(), other.boundRecordset());
}

TEST(FlexGrid, EmptyMemberHasTheHeaderOnly)
{
    QTemporaryDir dir;
    ItemSource source(dir.path());
    source.connection()->Execute("DELETE FROM Items");
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setDataMember("Items");
    grid.setDataSource(&source);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Item Name");
}

// A column's data format writes its bound texts as they are asked for, follows the column when it is dragged, and
// goes with the next binding; the heading is never formatted.
TEST(FlexGrid, AColumnsDataFormatWritesItsBoundTextsAndFollowsTheColumn)
{
    QTemporaryDir dir;
    ItemSource source(dir.path());
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setDataMember("Items");
    grid.setDataSource(&source);
    grid.setColDataFormat(2, "Currency");
    const QString twelve = boundText(Variant(12), "Currency");
    ASSERT_NE(twelve, "12");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Stock");
    EXPECT_EQ(grid.TextMatrix(1, 2), twelve); // P001, Tea
    EXPECT_EQ(grid.TextMatrix(1, 1), "Tea");
    grid.setColPosition(2, 0);
    EXPECT_EQ(grid.TextMatrix(1, 0), twelve);
    EXPECT_EQ(grid.TextMatrix(1, 1), "P001");
    grid.Refresh();
    EXPECT_EQ(grid.TextMatrix(1, 2), "12");
}

// A column's colouring is asked only for the cells drawn or read, gives way to a cell's own colour, follows the
// column when it is dragged and goes with the next binding.
TEST(FlexGrid, AColumnsColouringIsAskedOnlyForTheCellsDrawnOrRead)
{
    QTemporaryDir dir;
    ItemSource source(dir.path());
    for (int i = 0; i < 2000; ++i)
        source.connection()->Execute("INSERT INTO Items VALUES (?, 'More', 1)", {QStringLiteral("X%1").arg(i)});
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.resize(300, 200);
    grid.setDataMember("Items");
    grid.setDataSource(&source);
    QList<int> asked;
    grid.setColForeColor(1, [&](int row) {
        asked << row;
        return row == 2 ? std::optional<OleColor>(0x0000C0) : std::nullopt;
    });
    grid.grab();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_LT(asked.size(), 40) << "asked for rows never drawn";
    EXPECT_FALSE(asked.contains(0)); // the heading is the grid's

    const auto foreAt = [&](int row, int col) {
        grid.setRow(row);
        grid.setCol(col);
        return grid.CellForeColor();
    };
    EXPECT_EQ(foreAt(2, 1), 0x0000C0u);
    EXPECT_EQ(foreAt(3, 1), 0u);
    EXPECT_EQ(foreAt(2, 0), 0u);
    asked.clear();
    EXPECT_EQ(foreAt(1500, 1), 0u);
    EXPECT_EQ(asked, QList<int>{1500});
    grid.setRow(2);
    grid.setCol(1);
    grid.setCellForeColor(0x14741E);
    EXPECT_EQ(grid.CellForeColor(), 0x14741Eu);

    grid.setColPosition(1, 0);
    EXPECT_EQ(foreAt(2, 0), 0x14741Eu);
    EXPECT_EQ(foreAt(2, 1), 0u);
    grid.Refresh();
    asked.clear();
    EXPECT_EQ(foreAt(3, 1), 0u);
    grid.grab();
    EXPECT_TRUE(asked.isEmpty());
}

TEST(FlexGrid, BoundToARecordsetItselfShowsItsRows)
{
    QTemporaryDir dir;
    ItemSource source(dir.path());
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setDataMember("Items");
    grid.setDataSource(&source);
    auto matches = std::make_shared<Recordset>();
    matches->Open("SELECT Code, Name FROM Items WHERE Stock > 1 ORDER BY Code", source.connection(), adOpenStatic,
                  adLockReadOnly);
    grid.setRecordset(matches);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Name");
    EXPECT_EQ(grid.TextMatrix(2, 0), "P002");
    EXPECT_EQ(grid.DataSource(), nullptr);
    // The data source no longer redraws it.
    FlexGrid other;
    other.setDataMember("Items");
    other.setDataSource(&source);
    EXPECT_EQ(grid.Rows(), 3);
}

TEST(FlexGrid, ALongGridPaintsAndFindsCellsInTheTimeOfWhatItShows)
{
    // The same grid with a thousand times the rows: what shows is the same, and so is the time it takes.
    auto timeOf = [](int rows) {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.setRows(rows);
        grid.setCols(4);
        for (int r = 1; r < rows; r += 97)
            grid.setTextMatrix(r, 1, QString::number(r));
        grid.setTopRow(1);
        return testing_support::threadMilliseconds([&] {
            for (int i = 0; i < 20; ++i) {
                grid.grab();
                QTest::mouseMove(grid.viewport(), QPoint(150, 190));
            }
        });
    };
    const double few = timeOf(100), many = timeOf(100000);
    EXPECT_LT(many, 5 * few + 20) << few << " ms for 100 rows, " << many << " ms for 100000";
}

TEST(FlexGrid, AddingRowsOneByOneGrowsInProportion)
{
    // A long list filled line by line (AddItem at the end) takes each line in the time of one line, not of the
    // grid so far.
    auto fill = [](int scale) {
        FlexGrid grid;
        grid.setCols(4);
        for (int r = 0; r < 1000 * scale; ++r)
            grid.AddItem("P001\tCoffee\t4\t1.50");
    };
    EXPECT_LT(testing_support::eightfoldGrowth(fill), testing_support::ProportionalGrowth);
}

TEST(FlexGrid, EndOnALongGridTakesTheTimeOfWhatItShows)
{
    // End moves to the last row and scrolls it into view: the grid finds the new top row from the bottom up.
    auto timeOf = [](int rows) {
        FlexGrid grid;
        grid.resize(300, 200);
        grid.show();
        grid.setRows(rows);
        grid.setCols(4);
        return testing_support::threadMilliseconds([&] {
            grid.setTopRow(1);
            grid.setRow(1);
            QTest::keyClick(&grid, Qt::Key_End);
        });
    };
    const double few = timeOf(100), many = timeOf(20000);
    EXPECT_LT(many, 5 * few + 20) << few << " ms for 100 rows, " << many << " ms for 20000";

    FlexGrid grid; // and the last row shows at the bottom, the row above it too
    grid.resize(300, 200);
    grid.show();
    grid.setRows(500);
    grid.setCols(2);
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.Row(), 499);
    EXPECT_LE(grid.cellRect(499, 1).bottom(), grid.viewport()->height());
    EXPECT_GE(grid.cellRect(499, 1).bottom() + grid.cellRect(498, 1).height(), grid.viewport()->height());
}

TEST(FlexGrid, StructureAndRanges)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.FixedCols(), 1);
    grid.setCols(4);
    grid.setRows(5);
    grid.setTextMatrix(4, 3, "x");
    EXPECT_EQ(grid.TextMatrix(4, 3), "x");
    EXPECT_EQ(errorOf([&] { grid.TextMatrix(5, 0); }), 30009);
    EXPECT_EQ(errorOf([&] { grid.setCol(4); }), 30010);
    EXPECT_EQ(errorOf([&] { grid.setRowSel(-1); }), 30009);
    EXPECT_EQ(errorOf([&] { grid.setFillStyle(2); }), ErrNo::InvalidPropertyValue);

    grid.setColWidth(2, 1500);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.cellRect(0, 2).width(), 100);
    grid.setColWidth(2, -1);
    EXPECT_EQ(grid.ColWidth(2), 960);

    grid.AddItem("a\tb\tc\td", 1);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(1, 2), "c");
    EXPECT_EQ(grid.TextMatrix(5, 3), "x");
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(4, 3), "x");
    grid.setColPosition(3, 1);
    EXPECT_EQ(grid.TextMatrix(4, 1), "x");
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(4, 1), "");
    EXPECT_EQ(grid.Rows(), 5);

    grid.setRows(2); // the current row follows a shrinking grid
    grid.setRow(1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST(FlexGrid, CellFormatsApplyToTheCellOrTheSelection)
{
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setCols(3);
    grid.setRows(4);
    grid.setRow(1);
    grid.setCol(0);
    grid.setCellBackColor(RGB(1, 2, 3)); // single: the current cell only
    grid.setRow(2);
    EXPECT_EQ(grid.CellBackColor(), 0u);
    grid.setRow(1);
    EXPECT_EQ(grid.CellBackColor(), RGB(1, 2, 3));

    grid.setFillStyle(1);
    grid.setRow(2);
    grid.setCol(0);
    grid.setColSel(2);
    EXPECT_EQ(grid.RowSel(), 2); // setting Row moved RowSel with it
    grid.setCellFontBold(true);
    grid.setCellBackColor(RGB(9, 9, 9));
    grid.setFillStyle(0);
    for (int c = 0; c < 3; ++c) {
        grid.setCol(c);
        EXPECT_TRUE(grid.CellFontBold());
        EXPECT_EQ(grid.CellBackColor(), RGB(9, 9, 9));
    }
    grid.setRow(3);
    EXPECT_FALSE(grid.CellFontBold());

    // The colours show where the cells are drawn.
    grid.resize(400, 200);
    grid.setRow(1);
    grid.setCol(1);
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect shaded = grid.cellRect(2, 0);
    EXPECT_EQ(shot.pixel(shaded.center()), qRgb(9, 9, 9));
}

TEST(FlexGrid, KeysAndClicksMoveTheCurrentCell)
{
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setCols(2);
    grid.setRows(5);
    grid.resize(300, 300);
    grid.show();
    grid.setFocus();
    QList<int> rowsAtKeyDown;
    QObject::connect(&grid, &FlexGrid::KeyDown, [&](int& keyCode, int) {
        rowsAtKeyDown << grid.Row();
        if (keyCode == Key::Delete)
            keyCode = 0;
    });
    QList<int> typed;
    QObject::connect(&grid, &FlexGrid::KeyPress, [&](int& ascii) { typed << ascii; });
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_7);
    EXPECT_EQ(rowsAtKeyDown, QList<int>({1, 2, 3}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(typed, QList<int>({'7'}));
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up); // the header row is never current
    EXPECT_EQ(grid.Row(), 1);

    QSignalSpy clicks(&grid, &FlexGrid::Click);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(4, 1).center());
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.MouseRow(), 4);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(0, 0).center());
    EXPECT_EQ(grid.Row(), 4); // a click on the header leaves the current row
    EXPECT_EQ(grid.MouseRow(), 0);
}

TEST(FlexGrid, ADragDropsOnTheGridUnderTheRelease)
{
    FlexGrid grdProductList, grdMajorPOS;
    grdProductList.setGeometry(0, 0, 200, 150);
    grdMajorPOS.setGeometry(300, 0, 200, 150);
    grdProductList.show();
    grdMajorPOS.show();
    grdProductList.setTextMatrix(1, 1, "P001");
    QWidget* droppedFrom = nullptr;
    QObject::connect(&grdMajorPOS, &FlexGrid::DragDrop, [&](QWidget* source, double, double) { droppedFrom = source; });
    grdProductList.Drag(1);
    const QPoint over = grdMajorPOS.viewport()->mapToGlobal(grdMajorPOS.cellRect(1, 1).center());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(over), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grdProductList.viewport(), &release);
    EXPECT_EQ(droppedFrom, &grdProductList);
    EXPECT_EQ(grdMajorPOS.MouseRow(), 1);
}

TEST(FlexGrid, ScrollComesFromTheUsersScrollingOnly)
{
    FlexGrid grid;
    grid.setCols(12);
    grid.setRows(60);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy scrolls(&grid, &FlexGrid::Scroll);

    // From code: TopRow, a current cell out of sight, a new size, rows taken away.
    grid.setTopRow(20);
    grid.setRow(55);
    grid.resize(250, 150);
    grid.setRows(30);
    EXPECT_EQ(scrolls.size(), 0);

    // The user: a click on the scroll bar's track, the wheel over the cells, the horizontal bar's arrow.
    QScrollBar* bar = grid.verticalScrollBar();
    const int top = grid.TopRow();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 20));
    EXPECT_EQ(scrolls.size(), 1);
    EXPECT_GT(grid.TopRow(), top);
    QWheelEvent wheel(QPointF(20, 20), grid.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(scrolls.size(), 2);
    grid.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scrolls.size(), 3);
}

TEST(FlexGrid, WithoutColumnsOrRowsThereIsNoCurrentCellAndNoCellIsReached)
{
    // A grid bound to a member that answers nothing has its heading row and no column.
    QTemporaryDir dir;
    ItemSource source(dir.path());
    FlexGrid unbound;
    unbound.setFixedCols(0);
    unbound.setDataMember("Nothing");
    unbound.setDataSource(&source);
    ASSERT_EQ(unbound.Cols(), 0);
    FlexGrid noColumns;
    noColumns.setFixedCols(0);
    noColumns.setCols(0);
    FlexGrid noRows;
    noRows.setFixedRows(0);
    noRows.setRows(0);
    EXPECT_EQ(unbound.Col(), -1);
    EXPECT_EQ(noColumns.Col(), -1);
    EXPECT_EQ(noRows.Row(), -1);

    const std::function<void(FlexGrid&)> cellCalls[] = {
        [](FlexGrid& g) { g.setCellFontBold(true); },
        [](FlexGrid& g) { g.setCellBackColor(RGB(1, 2, 3)); },
        [](FlexGrid& g) { g.setCellForeColor(RGB(1, 2, 3)); },
        [](FlexGrid& g) { g.setCellAlignment(4); },
        [](FlexGrid& g) { g.setText("x"); },
        [](FlexGrid& g) { g.CellFontBold(); },
        [](FlexGrid& g) { g.CellBackColor(); },
        [](FlexGrid& g) { g.CellForeColor(); },
        [](FlexGrid& g) { g.CellAlignment(); },
        [](FlexGrid& g) { g.Text(); },
        [](FlexGrid& g) { g.CellLeft(); },
    };
    for (int fill : {0, 1}) {
        for (FlexGrid* g : {&unbound, &noColumns, &noRows}) {
            g->setFillStyle(fill);
            const long expected = g == &noRows ? 30009 : 30010;
            for (size_t i = 0; i < std::size(cellCalls); ++i)
                EXPECT_EQ(errorOf([&] { cellCalls[i](*g); }), expected) << "call " << i << " FillStyle " << fill;
        }
    }

    // Columns given back bring a current cell with them.
    noColumns.setCols(3);
    EXPECT_EQ(noColumns.Col(), 0);
    noColumns.setCellFontBold(true);
    EXPECT_TRUE(noColumns.CellFontBold());
}

TEST(FlexGrid, BoundRowsShowTheRecordsAsTheyWereWhenFilled)
{
    // The grid reads its rows only as it shows them, yet shows them as they stood at the fill: a change to a record,
    // a filter, a new reading or a close shows on the next Refresh or binding, never before.
    QTemporaryDir dir;
    ItemSource source(dir.path());
    FlexGrid grid;
    grid.setFixedCols(0);
    grid.setDataMember("Items");
    grid.setDataSource(&source);
    const RecordsetPtr rs = grid.boundRecordset();
    rs->MoveFirst();
    rs->Fields("Item Name").setValue("Green tea");
    EXPECT_EQ(grid.TextMatrix(1, 1), "Tea");
    rs->setFilter("[Stock] > 100");
    EXPECT_EQ(grid.TextMatrix(3, 1), "Cake");
    rs->setFilter(QString());
    rs->CancelBatch();
    rs->Requery();
    EXPECT_EQ(grid.TextMatrix(2, 0), "P002");
    rs->MoveFirst();
    rs->Fields("Item Name").setValue("Green tea");
    grid.Refresh();
    EXPECT_EQ(grid.TextMatrix(1, 1), "Green tea");
    rs->Close();
    EXPECT_EQ(grid.TextMatrix(1, 1), "Green tea");
    EXPECT_EQ(grid.TextMatrix(3, 2), "0");

    // A column dragged takes its bound texts with it on every row; Clear empties them.
    grid.setDataSource(&source);
    grid.setColPosition(2, 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Stock");
    EXPECT_EQ(grid.TextMatrix(2, 0), "4");
    EXPECT_EQ(grid.TextMatrix(2, 1), "P002");
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(2, 1), "");
    EXPECT_EQ(grid.Rows(), 4);
}

TEST(FlexGrid, ShadingRowsInOneStepLooksAsShadingEachCell)
{
    // The same steps on two grids, one shading every second row cell by cell through the selection, the other in
    // one step; every cell's back colour agrees after each step.
    FlexGrid byCell, inOne;
    for (FlexGrid* g : {&byCell, &inOne}) {
        g->setCols(5);
        g->setRows(9);
        g->setRow(3);
        g->setCol(2);
        g->setCellBackColor(RGB(7, 7, 7)); // set before: the band covers it
        g->setRow(4);
        g->setCellBackColor(RGB(5, 5, 5)); // outside the band: stays
    }
    byCell.setFillStyle(1);
    for (int r = 3; r <= 8; r += 2) {
        byCell.setRow(r);
        byCell.setCol(1);
        byCell.setColSel(3);
        byCell.setCellBackColor(RGB(200, 210, 220));
    }
    byCell.setFillStyle(0);
    inOne.shadeRows(3, 8, 2, 1, 3, RGB(200, 210, 220));
    auto agree = [&](const char* step) {
        for (int r = 0; r < byCell.Rows(); ++r)
            for (int c = 0; c < byCell.Cols(); ++c) {
                byCell.setRow(r);
                byCell.setCol(c);
                inOne.setRow(r);
                inOne.setCol(c);
                EXPECT_EQ(byCell.CellBackColor(), inOne.CellBackColor()) << step << " row " << r << " col " << c;
            }
    };
    agree("shaded");
    for (FlexGrid* g : {&byCell, &inOne}) {
        g->setRow(5);
        g->setCol(2);
        g->setCellBackColor(RGB(1, 1, 1)); // set after: over the band
        g->setRow(7);
        g->setCellBackColor(0); // back to the grid's colour
    }
    agree("a cell set after");
    for (FlexGrid* g : {&byCell, &inOne})
        g->AddItem("a\tb", 4);
    agree("a row added");
    for (FlexGrid* g : {&byCell, &inOne})
        g->RemoveItem(2);
    agree("a row removed");
    for (FlexGrid* g : {&byCell, &inOne})
        g->setColPosition(3, 0);
    agree("a column moved");
    for (FlexGrid* g : {&byCell, &inOne})
        g->setCols(3);
    agree("narrowed");

    // And the band shows where the cells are drawn.
    FlexGrid shown;
    shown.setCols(3);
    shown.setRows(5);
    shown.resize(400, 200);
    shown.shadeRows(2, 4, 2, 1, 2, RGB(9, 9, 9));
    const QImage shot = shown.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixel(shown.cellRect(4, 1).center()), qRgb(9, 9, 9));
    EXPECT_NE(shot.pixel(shown.cellRect(3, 1).center()), qRgb(9, 9, 9));
}
