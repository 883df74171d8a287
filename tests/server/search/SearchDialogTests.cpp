// The search dialog against an owner of each kind: a fake catalogue ("frmPOS") and a fake member register
// ("frmMembership"), each a window with a data source, a bound grid, a result bar and a focus box.
#include "common/clsError.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MonthView.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/SearchOwner.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace marlbeck;
using platform::Variant;

namespace {

// Stands in for a register window by handing the dialog its own widgets through the SearchOwner
// overrides. The object name given at construction matters as much as the widgets: the tests
// expect "frmPOS" and "frmMembership" to be offered their own columns, and "frmReport" none, even
// over the same data member.
class FakeOwner : public platform::Form, public SearchOwner {
public:
    // The result bar starts hidden and at the bottom (y 390), so a test that later finds it
    // visible at (0, 0) knows the dialog put it there.
    FakeOwner(const QString& name, const QString& member)
    {
        setObjectName(name);
        resize(600, 400);
        grid = new platform::FlexGrid(this);
        grid->setFixedCols(0);
        grid->setDataMember(member);
        grid->resize(600, 300);
        fraSearchResult = new QFrame(this);
        fraSearchResult->move(0, 390);
        fraSearchResult->hide();
        txtRecordFound = new QLineEdit(fraSearchResult);
        fraMemberCount = new QFrame(this);
        txtFocus = new QLineEdit(this);
        txtFocus->move(0, 350);
        grid->setDataSource(&CoreCLS);
    }
    platform::Form& searchWindow() override { return *this; }
    // The same object the grid is bound to, so a filter set on it shows both in the grid and in
    // shown().
    clsDatabase* searchSource() override { return &CoreCLS; }
    platform::FlexGrid& searchGrid() override { return *grid; }
    // Only counts the calls: a search that ran leaves 1, a refused one 0.
    void rtnSetGridEffect() override { ++gridEffects; }
    QWidget& searchResultBar() override { return *fraSearchResult; }
    QLineEdit& searchCountBox() override { return *txtRecordFound; }
    // Null for every name but "frmMembership", although the frame itself exists in each owner.
    QWidget* countBar() override { return objectName() == "frmMembership" ? fraMemberCount : nullptr; }
    QWidget& searchFocus() override { return *txtFocus; }

    // Rows left after the current filter. The catalogue holds three rows, so 3 there means that
    // nothing is filtered.
    int shown() { return CoreCLS.RecordCount().toLong(); }

    clsDatabase CoreCLS;
    platform::FlexGrid* grid = nullptr;
    QFrame* fraSearchResult = nullptr;
    QLineEdit* txtRecordFound = nullptr;
    QFrame* fraMemberCount = nullptr;
    QLineEdit* txtFocus = nullptr;
    int gridEffects = 0;
};

class SearchDialog : public ::testing::Test {
protected:
    // The en-US setting makes "1/5/2026" the fifth of January. POS is emptied first, so its counts
    // depend on the three rows below alone.
    SearchDialog()
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        common::ErrorHandler().setTraceMode(common::LogOnly);
        data.exec("DELETE FROM POS");
        // The values tell the searches apart: the number 5 stands alone only in the stock of C3
        // (1.5 and 4.15 merely contain the digit), only B2 has a service type of 1, and the three
        // created dates all differ.
        data.exec("INSERT INTO POS (Code, Description, CostPrice, SellingPrice, Stock, Reminder, CreatedDate, "
                  "UpdatedDate, ServiceType) VALUES ('A1','Cola can',0.8,1.5,12,2,'2026-01-05 00:00:00',"
                  "'2026-01-05 00:00:00',0), ('B2','Printing',0,0.2,0,0,'2026-02-01 00:00:00','2026-02-01 00:00:00',1),"
                  "('C3','O''Brien stout',1,4.15,5,2,'2026-03-01 00:00:00','2026-03-01 00:00:00',0)");
        // Two names contain "smi" when case is ignored, and one holds a quote, doubled here only
        // for the SQL.
        data.exec("INSERT INTO Membership (MemberID, MemberName, MemberIC, RegisteredDate, ExpiredDate) VALUES "
                  "('1024','Ann Smith','X1','2026-01-01 00:00:00','2026-12-31 00:00:00'),"
                  "('1025','Bob Smithers','X2','2026-01-01 00:00:00','2027-06-30 00:00:00'),"
                  "('1026','Cy O''Brien','X3','2026-01-01 00:00:00','2027-06-30 00:00:00')");
    }
    // Some tests end with the dialog open, and as the program has a single one it would carry over
    // into the next test. It is unloaded before the error handler goes; the data folder, being a
    // member, outlives both steps.
    ~SearchDialog() override
    {
        if (frmSearch* open = forms::Loaded<frmSearch>())
            open->Unload();
        common::ReleaseErrorHandler();
    }

    // Returns the program's one search form, which is why tests can also reach it through
    // forms::frmSearch(). They go on reading isLoaded() through this reference after the dialog
    // has closed.
    frmSearch& open(FakeOwner& owner, const char* caption)
    {
        owner.Show();
        frmSearch& dialog = forms::frmSearch();
        dialog.Open(owner, QString::fromLatin1(caption));
        return dialog;
    }
    // Goes through the widgets, so the dialog's own reaction to a changed column sets SearchType
    // and the visible inputs. The text replaces whatever last text the dialog offered.
    static void choose(frmSearch& dialog, const QString& column, const QString& text)
    {
        dialog.cboSearchBy->setCurrentText(column);
        dialog.txtSearch->setText(text);
    }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
};

// Twelve entries are "ALL" and the eleven member columns. "smi" finds Ann Smith and Bob Smithers,
// so Return must leave two rows, close the dialog, swap the member count bar for the result bar
// and restore the mouse pointer.
TEST_F(SearchDialog, ListsTheOwnersColumnsAndFiltersTheRegister)
{
    FakeOwner members("frmMembership", "MemberAll");
    frmSearch& dialog = open(members, " Membership");
    ASSERT_EQ(dialog.cboSearchBy->count(), 12);
    EXPECT_EQ(dialog.cboSearchBy->itemText(0), "ALL");
    EXPECT_EQ(dialog.cboSearchBy->itemText(2), "Name");
    EXPECT_EQ(dialog.cboSearchBy->itemText(11), "Country");
    EXPECT_EQ(dialog.SearchType(), SearchKind::All);

    choose(dialog, "Name", "smi");
    QTest::keyClick(dialog.txtSearch, Qt::Key_Return);
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_EQ(members.shown(), 2);
    EXPECT_EQ(members.txtRecordFound->text(), "2");
    EXPECT_TRUE(members.fraSearchResult->isVisibleTo(&members));
    EXPECT_EQ(members.fraSearchResult->pos(), QPoint(0, 0));
    EXPECT_FALSE(members.fraMemberCount->isVisibleTo(&members));
    EXPECT_EQ(members.gridEffects, 1);
    EXPECT_EQ(platform::Screen::MousePointer(), platform::Pointer::Default);
}

// With "ALL" the quote goes into the clause of each text column, so one left undoubled would break
// the whole filter. Only Cy O'Brien matches.
TEST_F(SearchDialog, QuotesInTheTextAreOnlyAValue)
{
    FakeOwner members("frmMembership", "MemberAll");
    frmSearch& dialog = open(members, " Membership");
    choose(dialog, "ALL", "O'Brien");
    dialog.cmdSearch_Click();
    EXPECT_EQ(members.shown(), 1);
    EXPECT_EQ(members.txtRecordFound->text(), "1");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// "abc" is no date, so no clause can be built for a date column. The refusal has to come before
// anything on the owner changes: all three rows stay, the bar stays hidden and no grid effect is
// applied.
TEST_F(SearchDialog, ATextThatCannotBeSearchedLeavesTheOwnerAsItWas)
{
    FakeOwner stock("frmPOS", "Stock");
    frmSearch& dialog = open(stock, " POS");
    choose(dialog, "Created Date", "abc");
    EXPECT_EQ(dialog.SearchType(), SearchKind::Date);
    dialog.cmdSearch_Click();
    // Stops the test here when no prompt came, since first() on an empty list is invalid.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().title, "Invalid");
    EXPECT_EQ(prompts.shown().first().prompt, "Nothing can be searched for \"abc\" in Created Date !");
    EXPECT_EQ(stock.shown(), 3);
    EXPECT_FALSE(stock.fraSearchResult->isVisibleTo(&stock));
    EXPECT_EQ(stock.gridEffects, 0);
    EXPECT_TRUE(dialog.isLoaded()); // the text stays to be corrected
    EXPECT_EQ(platform::Screen::MousePointer(), platform::Pointer::Default);
}

// Each round opens the dialog again because a search closes it. The rounds also show that a filter
// does not narrow the one before: the second leaves only C3, yet the third finds B2.
TEST_F(SearchDialog, CatalogueByDateNumberAndYesNo)
{
    FakeOwner stock("frmPOS", "Stock");
    {
        frmSearch& dialog = open(stock, " POS");
        choose(dialog, "Created Date", "1/5/2026");
        dialog.optCritiria[1]->setChecked(true); // Greater (>)
        dialog.cmdSearch_Click();
        // A1 was created on that very day and is not greater, which leaves B2 and C3.
        EXPECT_EQ(stock.shown(), 2);
    }
    {
        frmSearch& dialog = open(stock, " POS");
        choose(dialog, "ALL", "5");
        dialog.cmdSearch_Click();
        EXPECT_EQ(stock.shown(), 1); // the stock of C3
    }
    {
        // A yes/no search needs no text.
        frmSearch& dialog = open(stock, " POS");
        // An empty text gives no clause for other kinds of column, so the single row found must
        // come from the option button.
        choose(dialog, "Service Type", "");
        EXPECT_FALSE(dialog.txtSearch->isVisibleTo(&dialog));
        dialog.optBoolean[1]->setChecked(true);
        dialog.cmdSearch_Click();
        EXPECT_EQ(stock.shown(), 1);
        EXPECT_EQ(stock.txtRecordFound->text(), "1");
    }
}

// The last text survives both Exit and Escape, and comes back selected so that typing replaces it.
// Of 300 characters only the first 254 return.
TEST_F(SearchDialog, KeepsTheLastTextCutAsTheSettingsFileReadsIt)
{
    FakeOwner stock("frmPOS", "Stock");
    open(stock, " POS").txtSearch->setText("cola");
    forms::frmSearch().cmdExit_Click();
    frmSearch& again = open(stock, " POS");
    EXPECT_EQ(again.txtSearch->text(), "cola");
    EXPECT_EQ(again.txtSearch->selectedText(), "cola");
    again.txtSearch->setText(QString(300, u'x'));
    QTest::keyClick(again.txtSearch, Qt::Key_Escape);
    EXPECT_FALSE(again.isLoaded());
    EXPECT_EQ(open(stock, " POS").txtSearch->text(), QString(254, u'x'));
    EXPECT_EQ(stock.shown(), 3); // Escape searched nothing
}

// A search again for the text the dialog offered leaves the settings file untouched; another text is written.
TEST_F(SearchDialog, WritesTheLastTextOnlyWhenItChanged)
{
    FakeOwner stock("frmPOS", "Stock");
    open(stock, " POS").txtSearch->setText("cola");
    forms::frmSearch().cmdExit_Click();
    QFile settings(SettingsFilePath());
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    // Builds a new QFileInfo on each call, because an existing one caches the time it read first.
    const auto modified = [&] { return QFileInfo(settings.fileName()).lastModified(); };
    // Dating the file back a day makes even an immediate write visible. Qt sets file times only on
    // an open file, and ReadWrite keeps the content, which the next opening needs in order to
    // offer "cola".
    ASSERT_TRUE(settings.open(QIODevice::ReadWrite) && settings.setFileTime(old, QFileDevice::FileModificationTime));
    settings.close();
    // Read back instead of using the time that was set, as the file system may store it less
    // precisely.
    const QDateTime before = modified();
    open(stock, " POS").cmdExit_Click();
    EXPECT_EQ(modified(), before);
    open(stock, " POS").txtSearch->setText("cola light");
    forms::frmSearch().cmdExit_Click();
    EXPECT_NE(modified(), before);
    EXPECT_EQ(open(stock, " POS").txtSearch->text(), "cola light");
}

// The calendar's signal is emitted directly, which avoids having to find a day's cell on screen.
// The first of February comes back as "2/1/2026", the en-US short date.
TEST_F(SearchDialog, OneClickOpensTheCalendarAndADateFillsTheText)
{
    FakeOwner stock("frmPOS", "Stock");
    frmSearch& dialog = open(stock, " POS");
    dialog.cboSearchBy->setCurrentText("Updated Date");
    ASSERT_TRUE(dialog.cmdShowCalendar->isVisibleTo(&dialog));
    QTest::mouseClick(dialog.cmdShowCalendar, Qt::LeftButton);
    EXPECT_TRUE(dialog.Calendar->isVisible());
    Q_EMIT dialog.Calendar->DateClick(platform::Date::fromDate(2026, 2, 1));
    EXPECT_EQ(dialog.txtSearch->text(), "2/1/2026");
    EXPECT_FALSE(dialog.Calendar->isVisible());
}

// The dialog closes here without Exit or a search, yet still keeps its text and leaves the rows
// unfiltered.
TEST_F(SearchDialog, LosingActivationClosesAndFocusesTheOwner)
{
    FakeOwner stock("frmPOS", "Stock");
    frmSearch& dialog = open(stock, " POS");
    dialog.txtSearch->setText("cola");
    dialog.activateWindow();
    // Activation arrives through the event loop. Without waiting for it, the dialog might never
    // have been active and so could not lose activation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Form::activeForm() == &dialog; }));
    stock.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::Loaded<frmSearch>() == nullptr; }));
    EXPECT_TRUE(stock.txtFocus->hasFocus());
    EXPECT_EQ(stock.shown(), 3);
    EXPECT_EQ(open(stock, " POS").txtSearch->text(), "cola");
}

// "cola" would find A1 if the catalogue's columns were used, so three rows prove that no filter
// was set. Unlike a text that cannot be searched, this case shows no prompt.
TEST_F(SearchDialog, AnotherOwnerListsNothingAndSearchesNothing)
{
    FakeOwner other("frmReport", "Stock");
    frmSearch& dialog = open(other, " POS");
    EXPECT_EQ(dialog.cboSearchBy->count(), 1);
    dialog.txtSearch->setText("cola");
    dialog.cmdSearch_Click();
    EXPECT_EQ(other.shown(), 3);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

} // namespace
