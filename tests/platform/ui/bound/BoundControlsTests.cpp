// Controls bound to the current record of a data source: the boxes, the bound list, the editing flags and the
// focus that a dialog borrows.
#include "common/clsError.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/DialogPrompts.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "server/foundation/clsDatabase.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The product catalogue's fields over its own data source, as a data window binds them.
struct Catalogue : Form {
    explicit Catalogue(marlbeck::clsDatabase& CoreCLS)
    {
        setObjectName("frmPOS");
        txtCode = new BoundTextBox(this);
        txtDescription = new BoundTextBox(this);
        txtCost = new BoundTextBox(this);
        chkServiceType = new BoundCheckBox(this);
        lblCreatedDate = new BoundLabel(this);
        txtDescription->move(0, 30);
        txtCode->bind(&CoreCLS, "Stock", "Code");
        txtDescription->bind(&CoreCLS, "Stock", "Description");
        txtCost->bind(&CoreCLS, "Stock", "Cost Price");
        txtCost->setDataFormat("Currency");
        chkServiceType->bind(&CoreCLS, "Stock", "Service Type");
        lblCreatedDate->bind(&CoreCLS, "Stock", "Created Date");
        lblCreatedDate->setDataFormat("Short Date");
    }
    BoundTextBox* txtCode;
    BoundTextBox* txtDescription;
    BoundTextBox* txtCost;
    BoundCheckBox* chkServiceType;
    BoundLabel* lblCreatedDate;
};

class BoundFixture : public ::testing::Test {
protected:
    BoundFixture()
    {
        Regional::setCurrent(Regional::enUS());
        common::ErrorHandler().setTraceMode(common::LogOnly);
        data.exec("INSERT INTO POS (Code, Description, CostPrice, Supplier, CreatedDate, ServiceType) VALUES "
                  "('P1', 'Cola', 1.5, 'S2', '2026-03-04 00:00:00', 0), "
                  "('P2', 'Chips', 2.25, NULL, NULL, 1), ('P3', 'Printing', 0.1, 'S1', NULL, 0)");
        data.exec("INSERT INTO [POS Supplier] (Code, Name) VALUES ('S1', 'Acme'), ('S2', 'Brightway')");
    }
    ~BoundFixture() override
    {
        Regional::setCurrent(Regional::enUS());
        RecordEditing.release();
        common::ReleaseErrorHandler();
    }

    RecordsetPtr stock() { return CoreCLS.boundRecordset("Stock"); }
    Variant stored(const char* field) { return stock()->Fields(Variant(field)).Value(); }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
    marlbeck::clsDatabase CoreCLS;
};

TEST_F(BoundFixture, BoxesFollowTheCurrentRecordAndKeepEditsPending)
{
    Catalogue w(CoreCLS);
    EXPECT_EQ(w.txtCode->text(), "P1");
    EXPECT_EQ(w.txtCost->text(), "$1.50");
    EXPECT_EQ(w.lblCreatedDate->text(), "3/4/2026");
    EXPECT_FALSE(w.chkServiceType->isChecked());

    // Showing another record is no edit.
    CoreCLS.MoveNext();
    EXPECT_EQ(w.txtCode->text(), "P2");
    EXPECT_EQ(w.lblCreatedDate->text(), "");
    EXPECT_TRUE(w.chkServiceType->isChecked());
    EXPECT_FALSE(stock()->hasPendingChanges());

    // An edit from keys and one from code both go into the record, pending.
    w.txtDescription->setFocus();
    w.txtDescription->selectAll();
    QTest::keyClicks(w.txtDescription, "Crisps");
    w.txtCost->setText("$3.10");
    w.chkServiceType->setChecked(false);
    EXPECT_EQ(stored("Description").toString(), "Crisps");
    EXPECT_EQ(stored("Cost Price").toCurrency(), Currency::fromDouble(3.1));
    EXPECT_FALSE(stored("Service Type").toBool());
    EXPECT_TRUE(stock()->hasPendingChanges());
    EXPECT_EQ(data.scalar("Select Description from POS where Code = 'P2'").toString(), "Chips");

    // A text that is no amount is kept in the box and leaves no amount in the record.
    w.txtCost->setText("lots");
    EXPECT_TRUE(w.txtCost->DataChanged());
    EXPECT_TRUE(stored("Cost Price").isNull());

    // Cancel shows the record as read; nothing pending.
    CoreCLS.Cancel();
    CoreCLS.MoveFirst();
    CoreCLS.MoveNext();
    EXPECT_EQ(w.txtDescription->text(), "Chips");
    EXPECT_EQ(w.txtCost->text(), "$2.25");
    EXPECT_FALSE(w.txtCost->DataChanged());
    EXPECT_TRUE(w.chkServiceType->isChecked());
    EXPECT_FALSE(stock()->hasPendingChanges());

    // A requery shows what another writer stored, again without an edit.
    data.exec("UPDATE POS SET Code = 'A0' WHERE Code = 'P3'");
    CoreCLS.Requery();
    EXPECT_EQ(w.txtCode->text(), "A0");
    EXPECT_EQ(w.txtDescription->text(), "Printing");
    EXPECT_FALSE(stock()->hasPendingChanges());

    // A new record shows empty boxes; what is typed is saved by Update.
    CoreCLS.AddNew();
    EXPECT_EQ(w.txtCode->text(), "");
    w.txtCode->setText("P9");
    w.txtCost->setText("4");
    CoreCLS.Update();
    EXPECT_EQ(data.scalar("Select CostPrice from POS where Code = 'P9'").toCurrency(), Currency::fromDouble(4));
}

// Typed a key at a time, a box passes through texts that read as values its whole text is not ("1.5" on the way to
// "1.5x", "4/3" on the way to "4/31/2027"): the record holds what the whole text reads, or nothing, and typing in
// another box of the record leaves the text as typed.
TEST_F(BoundFixture, ABoxGivesTheRecordOnlyWhatItsWholeTextReads)
{
    Catalogue w(CoreCLS);
    BoundTextBox txtStock(&w), txtUpdated(&w);
    txtStock.bind(&CoreCLS, "Stock", "Stock");
    txtUpdated.bind(&CoreCLS, "Stock", "Updated Date");
    txtUpdated.setDataFormat("Short Date");
    struct Case {
        BoundTextBox* box;
        const char* field;
        const char* typed;
        Variant reads; // null: nothing
    };
    const Case cases[] = {
        {w.txtCost, "Cost Price", "1.5x", Variant::null()},
        {w.txtCost, "Cost Price", "2.75", Variant(Currency::fromDouble(2.75))},
        {&txtStock, "Stock", "12x", Variant::null()},
        {&txtStock, "Stock", "120", Variant(qint32(120))},
        {&txtUpdated, "Updated Date", "4/31/2027", Variant::null()},
        {&txtUpdated, "Updated Date", "2/29/2027", Variant::null()},
        {&txtUpdated, "Updated Date", "2/29/2028", Variant(Date::fromDate(2028, 2, 29))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        QTest::keyClicks(w.txtDescription, "!");
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->DataChanged(), c.reads.isNull());
        const Variant held = stored(c.field);
        EXPECT_EQ(held.isNull(), c.reads.isNull());
        if (!c.reads.isNull()) {
            EXPECT_EQ(held.toString(), c.reads.toString());
        }
    }
    // Showing the record again, as a cancel does, shows what it holds.
    CoreCLS.Cancel();
    EXPECT_EQ(w.txtCost->text(), "$1.50");
    EXPECT_FALSE(w.txtCost->DataChanged());
}

TEST_F(BoundFixture, TwoWindowsOnOneSourceShareOneRecordAndRebindingRefreshesBoth)
{
    Catalogue catalogue(CoreCLS);
    BoundTextBox txtDescription; // the product editor's box, another window on the same source
    txtDescription.bind(&CoreCLS, "Stock", "Description");
    EXPECT_EQ(stock(), txtDescription.binding().recordset());

    CoreCLS.MoveLast();
    EXPECT_EQ(txtDescription.text(), "Printing");
    EXPECT_EQ(catalogue.txtCode->text(), "P3");
    txtDescription.setText("Copies");
    EXPECT_EQ(catalogue.txtDescription->text(), "Copies");
    EXPECT_TRUE(catalogue.txtDescription->binding().recordset()->hasPendingChanges());

    // Binding anew answers the member again: every control takes the fresh rows, with no edit.
    data.exec("UPDATE POS SET Description = 'Soda' WHERE Code = 'P1'");
    txtDescription.bind(&CoreCLS, "Stock", "Description", true);
    EXPECT_EQ(catalogue.txtDescription->binding().recordset(), txtDescription.binding().recordset());
    EXPECT_EQ(catalogue.txtDescription->text(), "Soda");
    EXPECT_EQ(catalogue.txtCode->text(), "P1");
    EXPECT_FALSE(stock()->hasPendingChanges());
}

TEST_F(BoundFixture, CurrencyFollowsACommaDecimalProfile)
{
    Regional::setCurrent(Regional::dayMonthComma());
    Catalogue w(CoreCLS);
    EXPECT_EQ(w.txtCost->text(), "1,50 €");
    EXPECT_EQ(w.lblCreatedDate->text(), "04.03.2026");
    w.txtCost->setText("2,75");
    EXPECT_EQ(stored("Cost Price").toCurrency(), Currency::fromDouble(2.75));
    w.txtCost->setText("1.234,5 €");
    EXPECT_EQ(stored("Cost Price").toCurrency(), Currency::fromDouble(1234.5));
    CoreCLS.MoveNext();
    CoreCLS.MovePrevious();
    EXPECT_EQ(w.txtCost->text(), "1.234,50 €");
}

TEST_F(BoundFixture, TheBoundListShowsNamesStoresCodesAndClicksAlsoFromCode)
{
    marlbeck::clsDatabase SupplierTypeCLS;
    BoundCombo cboSupplier;
    cboSupplier.bind(&CoreCLS, "Stock", "Supplier");
    cboSupplier.setRowSource(&SupplierTypeCLS, "SupplierType", "Supplier", "Code");
    QSignalSpy clicks(&cboSupplier, &BoundCombo::Click);
    ASSERT_EQ(cboSupplier.ListCount(), 2);
    EXPECT_EQ(cboSupplier.Text(), "Brightway");
    EXPECT_EQ(cboSupplier.BoundText().toString(), "S2");

    // Moves show the record's supplier (none for a null) and raise no Click.
    CoreCLS.MoveNext();
    EXPECT_EQ(cboSupplier.ListIndex(), -1);
    CoreCLS.MoveNext();
    EXPECT_EQ(cboSupplier.Text(), "Acme");
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_FALSE(stock()->hasPendingChanges());

    // Chosen by name or by stored value from code: the code goes into the record and Click is raised.
    cboSupplier.setText("Brightway");
    EXPECT_EQ(stored("Supplier").toString(), "S2");
    cboSupplier.setBoundText(Variant("S1"));
    EXPECT_EQ(cboSupplier.Text(), "Acme");
    EXPECT_EQ(stored("Supplier").toString(), "S1");
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_TRUE(stock()->hasPendingChanges());

    // Delete and Backspace empty it only where the window asks for it.
    QTest::keyClick(&cboSupplier, Qt::Key_Delete);
    EXPECT_EQ(cboSupplier.Text(), "Acme");
    cboSupplier.setDeleteEmpties(true);
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        cboSupplier.setText("Acme");
        QTest::keyClick(&cboSupplier, key);
        EXPECT_EQ(cboSupplier.ListIndex(), -1);
        EXPECT_TRUE(stored("Supplier").isNull());
    }

    CoreCLS.Cancel();
    CoreCLS.MoveLast();
    EXPECT_EQ(cboSupplier.Text(), "Acme");
}

TEST_F(BoundFixture, TheEditingFlagsAreSetAndClearedInOnePlace)
{
    EditingFlags& flags = RecordEditing();
    int cancels = 0;
    EXPECT_FALSE(flags.discardPending([&] { ++cancels; }));
    flags.beginAdding();
    EXPECT_TRUE(flags.AddingRecord());
    EXPECT_FALSE(flags.EditingRecord());
    flags.beginEditing();
    EXPECT_FALSE(flags.AddingRecord());
    EXPECT_TRUE(flags.EditingRecord());
    EXPECT_TRUE(flags.discardPending([&] { ++cancels; }));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(flags.pending());
    EXPECT_FALSE(flags.discardPending([&] { ++cancels; }));
    EXPECT_EQ(cancels, 1);
    flags.beginAdding();
    flags.clear();
    EXPECT_FALSE(flags.pending());
}

// A catalogue with its grid: the grid's GotFocus discards what is pending, as the data windows' grids do.
struct GridWindow : Form {
    explicit GridWindow(marlbeck::clsDatabase& CoreCLS)
    {
        setObjectName("frmPOS");
        resize(400, 300);
        grdStock = new FlexGrid(this);
        grdStock->setGeometry(0, 0, 300, 200);
        txtDescription = new BoundTextBox(this);
        txtDescription->setGeometry(0, 220, 200, 24);
        txtDescription->bind(&CoreCLS, "Stock", "Description");
        connect(grdStock, &FlexGrid::GotFocus, this, [this, &CoreCLS] {
            log << "grid GotFocus";
            RecordEditing().discardPending([&CoreCLS] { CoreCLS.Cancel(); });
        });
        connect(grdStock, &FlexGrid::LostFocus, this, [this] { log << "grid LostFocus"; });
        // The Delete key asks before it deletes, with the real message box.
        connect(grdStock, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
            if (keyCode == Key::Delete)
                answer = DialogPrompts().msgBox("Delete this product ?", Msg::YesNo + Msg::Question, "Delete");
        });
        connect(txtDescription, &BoundTextBox::GotFocus, this, [this] { log << "box GotFocus"; });
        connect(txtDescription, &BoundTextBox::LostFocus, this, [this] { log << "box LostFocus"; });
    }
    // The window goes before its log does: hiding it may still report the focus's leaving.
    ~GridWindow() override { hide(); }
    void Form_Activate() override { log << "Activate"; }

    FlexGrid* grdStock;
    BoundTextBox* txtDescription;
    QStringList log;
    int answer = 0;
};

// Answers the real dialog that opens next, once it has taken the focus.
void answerNextDialog(int& focusTaken)
{
    QTimer::singleShot(0, [&focusTaken] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return answerNextDialog(focusTaken);
        if (QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); }))
            ++focusTaken;
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->button(QMessageBox::No)->click();
        else
            dialog->close();
    });
}

TEST_F(BoundFixture, AMessageBoxInAGridHandlerBorrowsTheFocusWithoutFocusEvents)
{
    GridWindow w(CoreCLS);
    w.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.log.contains("Activate"); }));
    w.grdStock->setFocus();
    CoreCLS.AddNew();
    RecordEditing().beginAdding();
    w.txtDescription->setText("Typed");
    w.log.clear();

    // The grid's handler asks the operator; the box takes the focus and gives it back.
    struct FocusCount : QObject {
        int out = 0, in = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            out += e->type() == QEvent::FocusOut;
            in += e->type() == QEvent::FocusIn;
            return false;
        }
    } raw;
    w.grdStock->installEventFilter(&raw);
    int focusTaken = 0;
    answerNextDialog(focusTaken);
    QTest::keyClick(w.grdStock, Qt::Key_Delete);
    EXPECT_EQ(w.answer, Msg::No);
    // The window manager gives the window its activation back.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.grdStock; }));
    EXPECT_EQ(focusTaken, 1);
    EXPECT_EQ(raw.out, 1); // the dialog did take the focus, and gave it back
    EXPECT_EQ(raw.in, 1);
    EXPECT_EQ(w.log, QStringList());
    EXPECT_TRUE(RecordEditing().AddingRecord());
    EXPECT_EQ(stock()->EditMode(), adEditAdd);
    EXPECT_EQ(stored("Description").toString(), "Typed");

    // A real change of focus afterwards is reported as before.
    w.txtDescription->setFocus(Qt::TabFocusReason);
    w.grdStock->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(w.log, QStringList({"grid LostFocus", "box GotFocus", "box LostFocus", "grid GotFocus"}));
    EXPECT_FALSE(RecordEditing().pending());
    EXPECT_FALSE(stock()->hasPendingChanges());
    EXPECT_EQ(stock()->RecordCount(), 3);
}

} // namespace
