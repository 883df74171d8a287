// The advanced panel, which the layout keeps behind the simple one: driven through its handlers. The scheme
// grids' fills, saves and colours, the in-place editing, the panel's boxes, help bars, Apply and Cancel.
#include "tests/server/policyeditor/PolicyEditorFixture.h"

#include "controls/advCommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QWindow>

using namespace marlbeck;
using namespace policy_tests;
using platform::FlexGrid;

namespace {

const char* const kFollowing = "Following Hours";

class Schemes : public PolicyEditorFixture {
protected:
    // The policy's daily scheme by hour with these (member, non-member) rates as Hour1, Hour2, ...
    void storeHours(const QList<std::pair<double, double>>& hours)
    {
        setIni("DailyScheme", "Activated", "True", "Default.chr");
        setIni("DailyScheme", "DailySchemeType", "0", "Default.chr");
        for (int i = 0; i < hours.size(); ++i)
            setIni("DailySchemeByHour", "Hour" + QString::number(i + 1),
                   "|" + money(hours[i].second) + "|" + money(hours[i].first) + "|", "Default.chr");
    }
    // The window opened and its advanced panel brought forward by the mode button's handler.
    frmSettingPolicy& advanced()
    {
        frmSettingPolicy& w = open();
        w.cmdAdvance_Click();
        return w;
    }
    static QStringList column(FlexGrid* g, int col, int from, int to)
    {
        QStringList texts;
        for (int r = from; r <= to; ++r)
            texts << g->TextMatrix(r, col);
        return texts;
    }
    static platform::OleColor colourOf(FlexGrid* g, int row, int col)
    {
        g->setRow(row);
        g->setCol(col);
        return g->CellForeColor();
    }
    // An edit of one cell with the text box: opened, typed, ended.
    static void edit(frmSettingPolicy& w, FlexGrid* g, int row, int col, const QString& text)
    {
        g->setRow(row);
        g->setCol(col);
        w.rtnStartEdit(g);
        w.txtGrid->setText(text);
        w.rtnEndEdit(g);
    }
    // A double click on a cell and a text typed into the box it opens, through the window as on the screen: the press
    // makes the cell current and gives the grid the focus, the keys go to the focus.
    static void typeIntoCell(frmSettingPolicy& w, FlexGrid* g, int row, int col, const char* text)
    {
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, cellPoint(w, g, row, col));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtGrid->isVisible() && w.txtGrid->hasFocus(); }));
        ASSERT_EQ(std::pair(g->Row(), g->Col()), std::pair(row, col));
        QTest::keyClick(w.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(w.windowHandle(), *c);
        ASSERT_EQ(w.txtGrid->text(), text);
    }
    // The middle of a cell in the window's coordinates.
    static QPoint cellPoint(frmSettingPolicy& w, FlexGrid* g, int row, int col)
    {
        return g->viewport()->mapTo(&w, g->cellRect(row, col).center());
    }
    // A choice in the list box over a cell of the daily grid.
    static void choose(frmSettingPolicy& w, int row, const QString& item)
    {
        w.grdDaily->setRow(row);
        w.grdDaily->setCol(0);
        w.rtnStartEdit(w.grdDaily);
        w.cboGrid->setCurrentIndex(w.cboGrid->findText(item));
        w.cboGrid_Click();
    }
};

TEST_F(Schemes, AByHourSchemeShowsItsLabelsAndFollowingHoursRow)
{
    storeHours({{1, 2}, {3, 4}, {5, 6}});
    frmSettingPolicy& w = advanced();
    EXPECT_TRUE(w.chkScheme(0).isChecked());
    EXPECT_TRUE(w.optDaily(0).isChecked());
    EXPECT_EQ(column(w.grdDaily, 0, 1, 5), (QStringList{"1st Hour", "2nd Hour", kFollowing, "", ""}));
    EXPECT_EQ(column(w.grdDaily, 1, 1, 4), (QStringList{money(1), money(3), money(5), ""}));
    w.chkScheme(1).setChecked(true);
    EXPECT_TRUE(w.grab().save(testing_support::screenshotFolder() + "/policy-editor-advanced-panel.png"));

    // Nine stored hours: row 9 is the last one that reads as an amount.
    for (int h = 4; h <= 9; ++h)
        setIni("DailySchemeByHour", "Hour" + QString::number(h), "|$1.00|$1.00|", "Default.chr");
    w.rtnBindingGridByHour();
    EXPECT_EQ(w.grdDaily->TextMatrix(9, 0), kFollowing);
    EXPECT_EQ(w.grdDaily->TextMatrix(8, 0), "8th Hour");
}

TEST_F(Schemes, TheByHourSaveAsksForFollowingHoursAndNoWritesNothing)
{
    storeHours({{1, 2}, {3, 4}, {5, 6}});
    const QByteArray before = fileText("Default.chr");
    frmSettingPolicy& w = advanced();
    w.grdDaily->setTextMatrix(3, 0, "3rd Hour"); // no "Following Hours" row any more
    w.grdDaily->setRow(3);
    prompts.answerMsgBox(platform::Msg::No);
    edit(w, w.grdDaily, 3, 1, "7");
    player.clear();
    w.cmdApplyAdvance_Click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].title, kFollowing);
    EXPECT_EQ(fileText("Default.chr"), before);   // not even the flag
    EXPECT_EQ(w.grdDaily->TextMatrix(3, 1), "7"); // the operator's cells stay
    EXPECT_TRUE(w.PendingChange);
    EXPECT_TRUE(w.cmdApplyAdvance->isEnabled());
    EXPECT_FALSE(sounds().contains("Enter"));

    // Yes labels the first unlabelled row with the rates of the row above, and everything is stored.
    prompts.clear();
    prompts.answerMsgBox(platform::Msg::Yes);
    w.grdDaily->setRow(3);
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(w.grdDaily->TextMatrix(4, 0), kFollowing);
    EXPECT_EQ(ini("DailySchemeByHour", "Hour4", "Default.chr"), "|" + money(6) + "|" + money(7) + "|");
    EXPECT_EQ(ini("DailySchemeByHour", "Hour0", "Default.chr"), "|" + money(6) + "|" + money(7) + "|");
    EXPECT_EQ(ini("DailySchemeByHour", "Hour5", "Default.chr"), "|||");
    EXPECT_TRUE(sounds().contains("Enter"));
    EXPECT_FALSE(w.PendingChange);
}

TEST_F(Schemes, ByPeriodRowsWithAnEmptyCellAreSkippedAndBadTimesStopTheSave)
{
    setIni("DailyScheme", "Activated", "True", "Default.chr");
    setIni("DailyScheme", "DailySchemeType", "1", "Default.chr");
    setIni("DailySchemeByPeriod", "Period1", "|$1.00|$2.00|8:00:00 AM|12:00:00 PM|||", "Default.chr");
    setIni("DailySchemeByPeriod", "Period2", "|$3.00|$4.00|12:00:00 PM|6:00:00 PM|||", "Default.chr");
    frmSettingPolicy& w = advanced();
    ASSERT_TRUE(w.optDaily(1).isChecked());
    EXPECT_EQ(w.grdDaily->TextMatrix(2, 2), "$4.00");

    w.grdDaily->setTextMatrix(1, 2, "$9.00");
    w.grdDaily->setTextMatrix(2, 3, "");
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(ini("DailySchemeByPeriod", "Period1", "Default.chr"), "|$1.00|$9.00|8:00:00 AM|12:00:00 PM|||");
    EXPECT_EQ(ini("DailySchemeByPeriod", "Period2", "Default.chr"), "|$3.00|$4.00|12:00:00 PM|6:00:00 PM|||");
    EXPECT_EQ(w.grdDaily->TextMatrix(2, 3), "$3.00"); // back with the refill

    const QByteArray before = fileText("Default.chr");
    w.grdDaily->setTextMatrix(1, 2, "$5.00");
    w.grdDaily->setTextMatrix(2, 0, "noon");
    w.PendingChange = true;
    prompts.clear();
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(messages(),
              QStringList{"Invalid Data: The Time format are different with your Regional Setting Time Format"});
    EXPECT_EQ(fileText("Default.chr"), before);
    EXPECT_TRUE(w.PendingChange);
}

TEST_F(Schemes, WeeklySchemeNeutralCellsAndABlankCellStoresTheFlagAlone)
{
    frmSettingPolicy& w = advanced();
    w.chkScheme(1).setChecked(true);
    for (int r = 1; r <= 2; ++r)
        for (int d = 1; d <= 7; ++d) {
            EXPECT_EQ(w.grdWeekly->TextMatrix(r, d), "+$0.00");
            EXPECT_EQ(colourOf(w.grdWeekly, r, d), 0x8000u);
        }
    w.grdWeekly->setTextMatrix(2, 7, "");
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(ini("WeeklyScheme", "Activated", "Default.chr"), "True");
    EXPECT_EQ(ini("WeeklyScheme", "Day1", "Default.chr"), "<missing>");
}

TEST_F(Schemes, IconsHelpBarsAndAStoredTypeThatIsNeitherLayout)
{
    setIni("WeeklyScheme", "Activated", "True", "Default.chr");
    setIni("TotalDiscount", "Activated", "True", "Default.chr");
    frmSettingPolicy& w = open();
    EXPECT_EQ(w.lblUsed(0).text(), "Weekly Scheme");
    EXPECT_EQ(w.lblUsed(1).text(), "Total Discount");
    EXPECT_FALSE(w.lblUsed(2).isVisible());
    EXPECT_TRUE(w.lblCRUsed->isVisible());

    setIni("DailyScheme", "DailySchemeType", "7", "Default.chr");
    w.cmdAdvance_Click();
    w.chkScheme(0).setChecked(true);
    EXPECT_TRUE(w.optDaily(0).isChecked());
    EXPECT_EQ(w.grdDaily->TextMatrix(0, 0), "Hour");

    w.cmdAbout_Click(0);
    EXPECT_TRUE(w.picDailyScheme->isVisible());
    EXPECT_TRUE(w.lblDailyScheme->text().startsWith("DAILY SCHEME : \n\nDaily Scheme is"));
    w.cmdAbout_Click(1);
    EXPECT_FALSE(w.picDailyScheme->isVisible());
    EXPECT_TRUE(w.picWeeklyScheme->isVisible());
    w.cmdAbout_Click(1);
    EXPECT_FALSE(w.picWeeklyScheme->isVisible());
    w.cmdAbout_Click(0);
    int esc = 27;
    w.cmdAbout_KeyPress(0, esc);
    EXPECT_FALSE(w.picDailyScheme->isVisible());
}

TEST_F(Schemes, TheDiscountKeepsItsFractionAndABadOneIsRefused)
{
    setIni("TotalDiscount", "Activated", "True", "Default.chr");
    setIni("TotalDiscount", "Discount", "12.5", "Default.chr");
    frmSettingPolicy& w = advanced();
    EXPECT_EQ(w.txtDiscount->text(), "12.5");
    w.txtDiscount->setText("abc");
    prompts.clear();
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(messages(), QStringList{"Invalid: Invalid Value."});
    EXPECT_EQ(ini("TotalDiscount", "Discount", "Default.chr"), "12.5");
    w.txtDiscount->setText("7.25");
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(ini("TotalDiscount", "Discount", "Default.chr"), "7.25");

    // With a decimal comma the fraction is kept both ways.
    struct Restore {
        ~Restore() { platform::Regional::setCurrent(platform::Regional::enUS()); }
    } restore;
    platform::Regional::setCurrent(platform::Regional::dayMonthComma());
    setIni("TotalDiscount", "Discount", "12,5", "Default.chr");
    w.cmdCancelAdvance_Click();
    EXPECT_EQ(w.txtDiscount->text(), "12,5");
    w.txtDiscount->setText("7,75");
    w.cmdApplyAdvance_Click();
    EXPECT_EQ(ini("TotalDiscount", "Discount", "Default.chr"), "7,75");
}

TEST_F(Schemes, ARateEqualToTheNormalRateIsGreenAndALowerOneNavy)
{
    storeHours({{2, 3}, {1, 4}});
    frmSettingPolicy& w = advanced();
    EXPECT_EQ(colourOf(w.grdDaily, 1, 1), 0x8000u);
    EXPECT_EQ(colourOf(w.grdDaily, 1, 2), 0x8000u);
    EXPECT_EQ(colourOf(w.grdDaily, 2, 1), 0x800000u);
}

// ---- in-place editing ----

TEST_F(Schemes, HourLabelListsAndTypingBelowTheScheme)
{
    storeHours({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    frmSettingPolicy& w = advanced();
    for (const auto& [row, items] :
         {std::pair{5, QStringList{"5th Hour", kFollowing}}, std::pair{10, QStringList{kFollowing}}}) {
        w.grdDaily->setRow(row);
        w.grdDaily->setCol(0);
        w.rtnStartEdit(w.grdDaily);
        QStringList shown;
        for (int i = 0; i < w.cboGrid->count(); ++i)
            shown << w.cboGrid->itemText(i);
        EXPECT_EQ(shown, items) << row;
        w.rtnEndEdit(w.grdDaily);
    }
    // Typing opens nothing on a row without label or below "Following Hours"; a double click does.
    w.grdDaily->setRow(6);
    w.grdDaily->setCol(1);
    int key = '5';
    w.grdDaily_KeyPress(key);
    EXPECT_FALSE(w.txtGrid->isVisible());
    w.grdDaily->setRow(2);
    w.grdDaily_KeyPress(key);
    EXPECT_TRUE(w.txtGrid->isVisible());
    w.rtnEndEdit(w.grdDaily);
}

TEST_F(Schemes, EditedCellsAreNormalised)
{
    struct Case {
        const char* typed;
        QString shown;
    };
    const Case weekly[] = {{"", "+$0.00"}, {"2", "+$2.00"}, {"-1.5", "-$1.50"}, {"+3", "+$3.00"}, {"x", "x"}};
    frmSettingPolicy& w = advanced();
    w.chkScheme(1).setChecked(true);
    for (const Case& c : weekly) {
        edit(w, w.grdWeekly, 1, 3, c.typed);
        EXPECT_EQ(w.grdWeekly->TextMatrix(1, 3), c.shown) << c.typed;
    }
    EXPECT_EQ(colourOf(w.grdWeekly, 1, 3), 0x808080u); // grey until the grid is coloured again
    EXPECT_TRUE(w.PendingChange);

    // By period: a time is written the long way; a text that is no time and no digit stays as typed.
    setIni("DailyScheme", "DailySchemeType", "1", "Default.chr");
    w.chkScheme(0).setChecked(true);
    edit(w, w.grdDaily, 1, 2, "1:30");
    w.grdDaily->setCol(0);
    w.rtnGridEditText(w.grdDaily);
    w.txtGrid->setText("1:30");
    w.rtnEndEdit(w.grdDaily);
    EXPECT_EQ(w.grdDaily->TextMatrix(1, 0), "1:30:00 AM");
    edit(w, w.grdDaily, 1, 1, "");
    w.grdDaily->setCol(1);
    w.rtnGridEditText(w.grdDaily);
    w.txtGrid->setText("late");
    w.rtnEndEdit(w.grdDaily);
    EXPECT_EQ(w.grdDaily->TextMatrix(1, 1), "late");
}

TEST_F(Schemes, EscapeKeepsTheCellAndDownOnTheLastRowStays)
{
    frmSettingPolicy& w = advanced();
    w.chkScheme(1).setChecked(true);
    w.strActiveGrid = "grdWeekly";
    w.grdWeekly->setRow(2);
    w.grdWeekly->setCol(2);
    w.rtnStartEdit(w.grdWeekly);
    w.txtGrid->setText("+9");
    int esc = 27;
    w.txtGrid_KeyDown(esc, 0);
    EXPECT_EQ(w.grdWeekly->TextMatrix(2, 2), "+$0.00");
    EXPECT_FALSE(w.txtGrid->isVisible());

    w.rtnStartEdit(w.grdWeekly);
    w.txtGrid->setText("+9");
    int down = 40;
    w.txtGrid_KeyDown(down, 0);
    EXPECT_EQ(w.grdWeekly->TextMatrix(2, 2), "+$9.00");
    EXPECT_EQ(w.grdWeekly->Row(), 2);
}

// In the active window Apply ends a cell's edit in progress before it saves, so the value typed is stored. The click
// is given to the button alone and moves no focus: Apply itself ends the edit.
TEST_F(Schemes, ApplyEndsACellEditAndStoresWhatWasTyped)
{
    frmSettingPolicy& w = advanced();
    activate(w);
    w.chkScheme(1).setChecked(true);
    FlexGrid* g = w.grdWeekly;
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w, g, 2, 4, "-1.5"));
    click(w.cmdApplyAdvance);
    EXPECT_FALSE(w.txtGrid->isVisible());
    EXPECT_EQ(g->TextMatrix(2, 4), "-$1.50");
    EXPECT_EQ(ini("WeeklyScheme", "Activated", "Default.chr"), "True");
    EXPECT_TRUE(ini("WeeklyScheme", "Day4", "Default.chr").startsWith("|-$1.50|"))
        << ini("WeeklyScheme", "Day4", "Default.chr").toStdString();
    EXPECT_FALSE(w.cmdApplyAdvance->isEnabled());
}

// In the active window, a value typed into a cell's text box and left by Tab or by a click on another cell goes into
// the cell it was typed for, and Apply stores both.
TEST_F(Schemes, ACellEditLeftByTabOrAClickKeepsWhatWasTyped)
{
    frmSettingPolicy& w = advanced();
    activate(w);
    w.chkScheme(1).setChecked(true);
    FlexGrid* g = w.grdWeekly;
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w, g, 1, 3, "4"));
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.txtGrid->isVisible(); }));
    EXPECT_EQ(g->TextMatrix(1, 3), "+$4.00");

    ASSERT_NO_FATAL_FAILURE(typeIntoCell(w, g, 2, 4, "-2"));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, cellPoint(w, g, 1, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.txtGrid->isVisible(); }));
    EXPECT_EQ(g->TextMatrix(2, 4), "-$2.00");
    EXPECT_EQ(g->TextMatrix(1, 2), "+$0.00");
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, 2));

    click(w.cmdApplyAdvance);
    EXPECT_TRUE(ini("WeeklyScheme", "Day3", "Default.chr").startsWith("|+$0.00|+$4.00|"))
        << ini("WeeklyScheme", "Day3", "Default.chr").toStdString();
    EXPECT_TRUE(ini("WeeklyScheme", "Day4", "Default.chr").startsWith("|-$2.00|"))
        << ini("WeeklyScheme", "Day4", "Default.chr").toStdString();
}

TEST_F(Schemes, ChoosingLabelsKeepsTheSchemeInOrder)
{
    storeHours({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}});
    frmSettingPolicy& w = advanced();
    ASSERT_EQ(w.grdDaily->TextMatrix(9, 0), kFollowing);
    w.grdDaily->setTextMatrix(10, 1, "$10.00");
    choose(w, 4, kFollowing);
    EXPECT_EQ(column(w.grdDaily, 0, 3, 5), (QStringList{"3rd Hour", kFollowing, ""}));
    EXPECT_EQ(column(w.grdDaily, 1, 5, 9), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(w.grdDaily->TextMatrix(10, 1), "$10.00");

    // A label chosen below an unlabelled row: the message, and the row keeps its choice.
    prompts.clear();
    choose(w, 6, "6th Hour");
    EXPECT_EQ(messages(),
              QStringList{"Blank row(s): You have skipped blank row(s), please key in the scheme orderly."});
    EXPECT_EQ(w.grdDaily->TextMatrix(6, 0), "6th Hour");
    EXPECT_EQ(w.grdDaily->TextMatrix(5, 0), "");
}

TEST_F(Schemes, DeletingARowMovesTheRatesUpAndLeavesApplyAlone)
{
    storeHours({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    frmSettingPolicy& w = advanced();
    ASSERT_EQ(column(w.grdDaily, 0, 1, 4), (QStringList{"1st Hour", "2nd Hour", "3rd Hour", kFollowing}));
    w.cmdCancelAdvance_Click();
    prompts.answerMsgBox(platform::Msg::Yes);
    w.grdDaily->setRow(2);
    int del = 46;
    w.grdDaily_KeyDown(del, 0);
    EXPECT_EQ(column(w.grdDaily, 0, 1, 4), (QStringList{"1st Hour", "2nd Hour", "3rd Hour", ""}));
    EXPECT_EQ(column(w.grdDaily, 1, 1, 4), (QStringList{money(1), money(3), money(4), ""}));
    EXPECT_EQ(w.fncFollowingHours(), 0);
    EXPECT_FALSE(w.cmdApplyAdvance->isEnabled());

    // By period a confirmed deletion empties the period's row.
    setIni("DailySchemeByPeriod", "Period1", "|$1.00|$2.00|8:00:00 AM|12:00:00 PM|||", "Default.chr");
    w.optDaily(1).setChecked(true);
    prompts.answerMsgBox(platform::Msg::Yes);
    w.grdDaily->setRow(1);
    w.grdDaily_KeyDown(del, 0);
    EXPECT_EQ(column(w.grdDaily, 0, 1, 1) + column(w.grdDaily, 3, 1, 1), (QStringList{"", ""}));
}

} // namespace
