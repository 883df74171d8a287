/*
 * Runs the stock catalogue window, from laying out its controls to saving changes in the product
 * table. The constructor builds the controls and wires the events, while Form_Load opens the data
 * sources, binds the grid and selects the first row. New and Edit record in RecordEditing what is
 * under way and open the editor on CoreCLS, the source the grid is also bound to; Enter checks and
 * writes the entry, Cancel drops it. After a write the grid is bound again and a row selected, so
 * that grid, source and Add Stock state agree. Dialogs must close before the sources are released.
 */
#include "server/pos/frmPOS.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/ProductRules.h"
#include "server/pos/frmPOSStock.h"
#include "server/pos/frmPOSTotal.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"
#include "server/shell/DarkButton.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

namespace marlbeck {

using namespace platform;

namespace {
// Sizes and positions here are in twips, 1440 to the inch: at 96 dpi that is 15 to a pixel, so the
// width of 9795 comes to 653 pixels.
constexpr int FormWidth = 9795, FormHeight = 7950;
// These colours are written blue, green, red, while the style sheets below want red, green, blue:
// Band 0x00435567 is the same brown as #675543. A change to one form needs the matching change in
// the other.
constexpr OleColor Back = 0x00EFF7F7, Band = 0x00435567, Grey = 0x00B5BEC6;

// The settings of the catalogue's rows that their kinds do not say.
void posBand(QWidget* control)
{
    // The cast is unchecked, here and in the functions below, so a row of the control table may
    // name one of them only if its kind creates that type of control.
    auto* band = static_cast<Shape*>(control);
    band->setBorderStyle(0);
    band->setFillStyle(Fill::Solid);
    band->setFillColor(Band);
}
void posFrame(QWidget* control)
{
    static_cast<Shape*>(control)->setBorderColor(Band);
}
void posLabelIn(QWidget* control, const StdFont& font, const char* colour)
{
    control->setFont(font.toQFont());
    // The transparent background lets the brown band behind the header labels show through.
    control->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
}
void posHeadline(QWidget* control)
{
    posLabelIn(control, StdFont(QStringLiteral("Times New Roman"), 20.25, true), "white");
}
void posSubHeadline(QWidget* control)
{
    posLabelIn(control, StdFont(QStringLiteral("Times New Roman"), 12, true), "white");
}
void posHeaderNote(QWidget* control)
{
    posLabelIn(control, StdFont(QStringLiteral("Arial"), 8.25), "white");
}
void posWatermark(QWidget* control)
{
    posLabelIn(control, StdFont(QStringLiteral("Arial"), 15.75, true), "#c6beb5");
}
void posGrid(QWidget* control)
{
    auto* grid = static_cast<FlexGrid*>(control);
    // With no fixed column the product code sits in column 0, which rowOfCode searches, and the
    // prices in columns 2 and 3, which rtnStyleGrid formats as money.
    grid->setFixedCols(0);
    grid->setSelectionMode(1);
    grid->setDataMember(QStringLiteral("Stock"));
}
void posSearchResult(QWidget* control)
{
    // The selector names the frame itself, so the label, box and button inside it do not take over
    // its background.
    control->setStyleSheet(QStringLiteral("QFrame#fraSearchResult { background: #675543; }"));
    control->hide();
}
void posButtonIn(QWidget* control, bool bold)
{
    StyleDataButton(static_cast<controls::advCommandButton*>(control), bold);
}
void posButton(QWidget* control)
{
    posButtonIn(control, false);
}
void posBoldButton(QWidget* control)
{
    posButtonIn(control, true);
}
// Enter and Cancel wait for an entry, and play no click of their own.
void posEntryButton(QWidget* control)
{
    posButtonIn(control, false);
    auto* b = static_cast<controls::advCommandButton*>(control);
    // cmdEnter_Click and cmdCancel_Click play their own sounds, Enter's only once the save has
    // succeeded; a click sound from the button would come on top.
    b->setPlaySound(false);
    b->setEnabled(false);
}
void posShowAllButton(QWidget* control)
{
    posButtonIn(control, true);
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setBackColor(Band);
    b->setForeColor(0x00FFFFFF);
}
void posFoundCount(QWidget* control)
{
    auto* box = static_cast<QLineEdit*>(control);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setStyleSheet(QStringLiteral("color: white; background: #675543;"));
}
// Under the Add Stock button: it only parks the focus.
void posFocusPark(QWidget* control)
{
    // The box is created after cmdAdd and would otherwise lie over it. It spans 1260 to 1590,
    // inside the button's 390 to 2295, so once lowered it is covered while still visible to Qt,
    // and a hidden widget could not hold the focus.
    control->lower();
}

QAction* entry(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The order matters: connectHandlers dereferences the buttons, the grid and the menu that the
// three build methods create. No data is touched here, and CoreCLS stays null until Form_Load
// opens it.
frmPOS::frmPOS()
{
    setObjectName(QStringLiteral("frmPOS"));
    setCaption(QStringLiteral("Stock"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildHeader();
    buildButtons();
    buildMenu();
    connectHandlers();
}

// Defined here because the header only declares clsDatabase in advance, and the unique_ptr members
// need the full type to delete it.
frmPOS::~frmPOS() = default;

void frmPOS::buildHeader()
{
    // Each row gives kind, object name, caption, left, top, width, height, parent and styling
    // function. The rows inside fraSearchResult name it as parent and count their positions from
    // its corner, and the frame's own row stands before them.
    const ControlTable table(
        this,
        {
            {kind<Shape>, "shpBorder", nullptr, 0, 0, 9900, 345, nullptr, posBand},
            {kind<Shape>, "shpBand", nullptr, 0, 330, 9870, 705, nullptr, posBand},
            {kind<QLabel>, "lblHeader", "STOCK", 1200, 300, 1455, 375, nullptr, posHeadline},
            {kind<QLabel>, "lblHeader_1", "Supplier & Department", 270, 720, 2805, 315, nullptr, posSubHeadline},
            {kind<QLabel>, "lblHeader_2",
             "This list holds all products and services of the cafe.\nSelect a product and use the buttons below to "
             "edit it, delete it or add to its stock.",
             3120, 360, 6165, 405, nullptr, posHeaderNote},
            {kind<QLabel>, "lblHeader_3",
             "Add Suppliers and Departments so you can select it when you editing a record.", 3120, 780, 6165, 225,
             nullptr, posHeaderNote},
            {kind<FlexGrid>, "grdStock", nullptr, 0, 1020, 9750, 5655, nullptr, posGrid},
            {kind<Shape>, "shpStrip", nullptr, 0, 6630, 9795, 255, nullptr, posBand},
            {kind<QFrame>, "fraSearchResult", nullptr, 0, 0, 3465, 285, nullptr, posSearchResult},
            {kind<controls::advCommandButton>, "cmdShowAll", "Show All", 90, 40, 855, 210, "fraSearchResult",
             posShowAllButton},
            {kind<QLabel>, "lblProductFound", "Product Found :", 1350, 30, 1155, 225, "fraSearchResult", posHeaderNote},
            {kind<QLineEdit>, "txtRecordFound", "0", 2580, 30, 735, 225, "fraSearchResult", posFoundCount},
        });
    shpBorder = table.get<Shape>("shpBorder");
    // The first label carries the plain name and the others a suffix, lblHeader_1 to lblHeader_3,
    // so the loop starts at 1.
    lblHeader[0] = table.get<QLabel>("lblHeader");
    for (size_t i = 1; i < lblHeader.size(); ++i)
        lblHeader[i] = table.get<QLabel>(QStringLiteral("lblHeader_%1").arg(i));
    grdStock = table.get<FlexGrid>("grdStock");
    fraSearchResult = table.get<QFrame>("fraSearchResult");
    cmdShowAll = table.get<controls::advCommandButton>("cmdShowAll");
    lblProductFound = table.get<QLabel>("lblProductFound");
    txtRecordFound = table.get<QLineEdit>("txtRecordFound");
}

void frmPOS::buildButtons()
{
    using controls::advCommandButton;
    // picSearch lies on top of the Search button, at 5040 to 5325 within 4950 to 6285. The blanks
    // at the start of that button's caption leave room for it, so the two have to be moved
    // together.
    const ControlTable table(
        this, {
                  {kind<Shape>, "shpButtons", nullptr, 30, 6900, 9690, 990, nullptr, posFrame},
                  {kind<advCommandButton>, "cmdNew", "&New", 390, 7080, 915, 285, nullptr, posButton},
                  {kind<advCommandButton>, "cmdEdit", "&Edit", 1380, 7080, 915, 285, nullptr, posButton},
                  {kind<advCommandButton>, "cmdEnter", "En&ter", 2700, 7080, 915, 285, nullptr, posEntryButton},
                  {kind<advCommandButton>, "cmdCancel", "&Cancel", 3690, 7080, 915, 285, nullptr, posEntryButton},
                  {kind<advCommandButton>, "cmdSearch", "    &Search...", 4950, 7080, 1335, 285, nullptr, posButton},
                  {kind<PictureBox>, "picSearch", nullptr, 5040, 7110, 285, 225},
                  {kind<SearchGlass>, "glass", nullptr, 0, 0, 285, 225, "picSearch"},
                  {kind<advCommandButton>, "cmdAdd", "&Add Stock", 390, 7470, 1905, 285, nullptr, posBoldButton},
                  {kind<QLineEdit>, "txtFocus", "Text1", 1260, 7470, 330, 255, nullptr, posFocusPark},
                  {kind<QLabel>, "Label1", "POINT OF SALES", 6900, 7470, 2655, 345, nullptr, posWatermark},
              });
    cmdNew = table.get<advCommandButton>("cmdNew");
    cmdEdit = table.get<advCommandButton>("cmdEdit");
    cmdEnter = table.get<advCommandButton>("cmdEnter");
    cmdCancel = table.get<advCommandButton>("cmdCancel");
    cmdSearch = table.get<advCommandButton>("cmdSearch");
    picSearch = table.get<PictureBox>("picSearch");
    // The picture beside the button is Search too.
    table.get<SearchGlass>("glass")->clicked = [this] { cmdSearch_Click(); };
    cmdAdd = table.get<advCommandButton>("cmdAdd");
    txtFocus = table.get<QLineEdit>("txtFocus");
    Label1 = table.get<QLabel>("Label1");
    cmdEdit->setDefault(true);
}

void frmPOS::buildMenu()
{
    mnuStock = new QMenu(QStringLiteral("Stock"), this);
    mnuStock->setObjectName(QStringLiteral("mnuStock"));
    mnuNew = entry(mnuStock, "mnuNew", "&New");
    mnuNew->setVisible(false);
    mnuEdit = entry(mnuStock, "mnuEdit", "E&dit");
    mnuDelete = entry(mnuStock, "mnuDelete", "&Delete");
    mnuSeparator = mnuStock->addSeparator();
    mnuSeparator->setObjectName(QStringLiteral("mnuSeparator"));
    mnuAddStock = entry(mnuStock, "mnuAddStock", "&Add Stock...");
    mnuProfile = entry(mnuStock, "mnuProfile", "&Profile");
    mnuProfile->setVisible(false);
}

void frmPOS::connectHandlers()
{
    using controls::advCommandButton;
    connect(cmdNew, &advCommandButton::Click, this, &frmPOS::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmPOS::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmPOS::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmPOS::cmdCancel_Click);
    connect(cmdAdd, &advCommandButton::Click, this, &frmPOS::cmdAdd_Click);
    connect(cmdSearch, &advCommandButton::Click, this, &frmPOS::cmdSearch_Click);
    connect(cmdShowAll, &advCommandButton::Click, this, &frmPOS::cmdShowAll_Click);
    // The menu entries run the same handlers as the buttons, so a rule added to a handler holds
    // for both ways in. The outer trap only reports under the menu entry's name.
    connect(mnuEdit, &QAction::triggered, this,
            [this] { common::trap(QStringLiteral("frmPOS.mnuEdit_Click"), [&] { cmdEdit_Click(); }); });
    connect(mnuDelete, &QAction::triggered, this, &frmPOS::mnuDelete_Click);
    connect(mnuAddStock, &QAction::triggered, this,
            [this] { common::trap(QStringLiteral("frmPOS.mnuAddStock_Click"), [&] { cmdAdd_Click(); }); });

    DataGridFamily family;
    family.window = QStringLiteral("frmPOS");
    family.grid = QStringLiteral("grdSTOCK");
    // The source is asked for at each use instead of being stored: CoreCLS is still null at this
    // point, and Show All later replaces the object it points to.
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuStock;
    family.dblClick = [this] { cmdEdit_Click(); };
    family.enterKey = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    // Moving to another row goes through here, so that Add Stock follows the highlighted product.
    family.positioned = [this] { rtnAddStockState(); };
    m_grid = new DataWindowGrid(*grdStock, std::move(family), this);
}

void frmPOS::openSources()
{
    CoreCLS = std::make_unique<clsDatabase>();
    SupplierTypeCLS = std::make_unique<clsDatabase>();
    DepartmentTypeCLS = std::make_unique<clsDatabase>();
}

// The grid is unbound first, so that it is not left attached to a source that is being destroyed.
void frmPOS::releaseSources()
{
    grdStock->setDataSource(nullptr);
    CoreCLS.reset();
    SupplierTypeCLS.reset();
    DepartmentTypeCLS.reset();
}

// Needs CoreCLS still open, because a pending entry is cancelled on it. The dialogs unload before
// that, while the record they show is still there.
void frmPOS::closeDialogs()
{
    if (frmPOSTotal* dialog = forms::Loaded<frmPOSTotal>())
        dialog->Unload();
    if (frmPOSStock* editor = forms::Loaded<frmPOSStock>())
        editor->Unload();
    // Whatever the editor left pending goes with the data source, never half-saved.
    if (RecordEditing().pending() && CoreCLS)
        CoreCLS->Cancel();
    RecordEditing().clear();
}

void frmPOS::Form_Load()
{
    common::trap(QStringLiteral("frmPOS.Form_Load"), [&] {
        RecordEditing().clear();
        // On another menu nothing is opened and CoreCLS stays null. That is why the handlers test
        // it before they use it.
        if (MenuState().MainMenuSelected() != 3)
            return;
        openSources();
        rtnBindingGrid();
        qint16 row = 1;
        m_grid->SelectRow(row);
    });
}

void frmPOS::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmPOS.Form_Unload(Cancel)"),
                 [&] {
                     // closeDialogs has to run first: after releaseSources there would be no
                     // source left on which to cancel a pending entry.
                     closeDialogs();
                     releaseSources();
                     setMousePointer(Pointer::Default);
                 },
                 {cancel});
}

void frmPOS::rtnBindingGrid()
{
    // Fifty thousand products take the database a good part of a second: the hourglass shows meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor takes the hourglass off however the method ends, also on the early return
    // without a source. Qt stacks override cursors, so each one set must be restored exactly once
    // or the hourglass would stay.
    const struct RestorePointer {
        ~RestorePointer() { QGuiApplication::restoreOverrideCursor(); }
    } restorePointer;
    common::trap(QStringLiteral("frmPOS.rtnBindingGrid"), [&] {
        if (!CoreCLS)
            return;
        // The catalogue shows its products whichever menu is current: another menu's member is not its table.
        grdStock->setDataMember(QStringLiteral("Stock"));
        grdStock->setDataSource(CoreCLS.get());
        rtnStyleGrid();
    });
}

// Unlike rtnBindingGrid this leaves the data source as it is. Binding anew belongs to a fresh
// load, while here the rows of the bound source have merely been narrowed.
void frmPOS::rtnSetGridEffect()
{
    common::trap(QStringLiteral("frmPOS.rtnSetGridEffect"), [&] {
        grdStock->Refresh();
        rtnStyleGrid();
    });
}

void frmPOS::rtnStyleGrid()
{
    common::trap(QStringLiteral("frmPOS.rtnStyleGrid"), [&] {
        // The description gives way to the vertical scroll bar, so that Code to Stock stay whole in view: a
        // right-aligned stock figure cut by the bar reads as another number.
        const int scrollBar = pixelsToTwips(grdStock->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        // The first five columns, Code to Stock, add up to 9700 with the bar's share included,
        // which just fits the grid's width of 9750. A bar of 17 pixels is 255 twips at 96 dpi and
        // leaves the description 3945. Widening one of these columns means taking the same amount
        // from another.
        basEnhanceControl::StyleGrid(*grdStock, {1000, 4200 - scrollBar, 1500, 1500, 1500, 2500, 2500, 1000});
        // The prices are written as money, each when its row is shown.
        for (int col : {2, 3})
            grdStock->setColDataFormat(col, QStringLiteral("Currency"));
    });
}

void frmPOS::rtnAddStockState()
{
    common::trap(QStringLiteral("frmPOS.rtnAddStockState"), [&] {
        // Goods is the answer whenever the service flag cannot be read: no source, no such field
        // or no product row. cmdAdd_Click makes its own checks for a missing source and an empty
        // list.
        bool goods = true;
        // Read by field: a dragged heading moves where "Service Type" shows, not the highlighted product's value.
        const RecordsetPtr rs = CoreCLS ? grdStock->boundRecordset() : RecordsetPtr();
        const int field = rs ? rs->fieldIndex(QStringLiteral("Service Type")) : -1;
        // Grid rows count the heading, records do not: with one fixed row, grid row 1 is record 0,
        // and the heading itself gives -1.
        const int record = grdStock->Row() - grdStock->FixedRows();
        // The test of field comes first because it also covers a missing recordset: field is then
        // -1, and rs is not dereferenced.
        if (field >= 0 && record >= 0 && record < rs->RecordCount()) {
            const Variant service = rs->valueAt(record, field);
            // A flag that was never filled in counts as goods; only a stored true makes the
            // product a service.
            goods = service.isNull() || service.isEmpty() || !service.toBool();
        }
        cmdAdd->setEnabled(goods);
        mnuAddStock->setEnabled(goods);
    });
}

void frmPOS::cmdNew_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdNew_Click"), [&] {
        if (!CoreCLS)
            return;
        // The adding state is set before the editor opens, and rtnCheckFields relies on it later
        // to know that the record has no stored code yet.
        RecordEditing().beginAdding();
        CoreCLS->AddNew();
        frmPOSStock& editor = forms::frmPOSStock();
        editor.Show(ShowStyle::Modeless, this);
        // A new product starts as goods. The click handler is called outright, so that the
        // editor's fields are set up for goods without depending on setValue to raise the click.
        editor.chkServiceType->setValue(0);
        editor.chkServiceType_Click();
    });
}

void frmPOS::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdEdit_Click"), [&] {
        // A missing source leaves the count empty and is treated like a list without products:
        // there is nothing to edit.
        const Variant count = CoreCLS ? CoreCLS->RecordCount() : Variant();
        if (count.isEmpty() || count.toLong() == 0) {
            cmdEdit->setEnabled(false);
            return;
        }
        // The editor opens on the highlighted product.
        m_grid->FollowRow();
        RecordEditing().beginEditing();
        forms::frmPOSStock().Show(ShowStyle::Modeless, this);
    });
}

// Compares column 0 without regard to case, row by row from the top. The result is a qint16, so a
// higher row is capped: row 40000 gives 32767, where a plain conversion would wrap to -25536.
qint16 frmPOS::rowOfCode(const QString& code) const
{
    for (int row = grdStock->FixedRows(); row < grdStock->Rows(); ++row)
        if (grdStock->TextMatrix(row, 0).compare(code, Qt::CaseInsensitive) == 0)
            return qint16(std::min(row, 32767));
    return 1;
}

// The caller must have made sure that CoreCLS is open. The boxes of the editor are checked first,
// then the code against the other products; the first failure is reported and ends the check.
bool frmPOS::rtnCheckFields()
{
    frmPOSStock* editor = forms::Loaded<frmPOSStock>();
    // A price or a stock left empty is no value either: the cashier cannot sell a product without its prices, and the
    // stock is what stock is added to. Only a box the operator cannot type in (a service's) may stay empty, and the
    // reminder, which empty sets no level.
    const auto emptied = [editor](const BoundTextBox* box) {
        const bool required = box == editor->txtCost || box == editor->txtSell || box == editor->txtStock;
        return required && box->isEnabled() && box->text().trimmed().isEmpty();
    };
    // A box is refused for any of three reasons: its change is still flagged, its text does not
    // fit its kind, or it is required and blank. Spaces alone count as blank. Without an open
    // editor only the code is checked.
    if (editor)
        for (const auto& [box, name] : editor->typedFields())
            if (box->DataChanged() || !ProductTextFits(editor->textKind(box), box->text()) || emptied(box)) {
                MsgBox(QStringLiteral("%1 \"%2\" is not a valid value !").arg(name, box->text()), Msg::Information,
                       QStringLiteral("Invalid"));
                box->setFocus();
                return false;
            }
    const QString code = CoreCLS->Fields(Variant(QStringLiteral("Code"))).Value().toString();
    const Field field = CoreCLS->Fields(Variant(QStringLiteral("Code")));
    // Changing a code from A1 to A2 passes A2 as the code wanted and A1 as the product's own, so
    // that its own stored row can be told from another product's. A new product has no stored code
    // and passes null.
    const Variant own = RecordEditing().AddingRecord() ? Variant::null() : field.OriginalValue();
    if (ProductCodeTaken(code, own)) {
        MsgBox(QStringLiteral("Product Code \"%1\" is already used by another product !").arg(code), Msg::Information,
               QStringLiteral("Duplicate"));
        return false;
    }
    return true;
}

void frmPOS::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdEnter_Click"), [&] {
        if (!CoreCLS)
            return;
        frmPOSStock* editor = forms::Loaded<frmPOSStock>();
        // The code is taken as typed in the open editor, otherwise from the record. The copy is
        // also needed after the save, to find the product in the freshly bound grid.
        const QString code =
            editor ? editor->txtCode->text() : CoreCLS->Fields(Variant(QStringLiteral("Code"))).Value().toString();
        if (code.isEmpty()) {
            MsgBox(QStringLiteral("Product Code cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
            return;
        }
        if (!rtnCheckFields())
            return;
        // The stamp goes in before Update, so that it is written in the same save as the product's
        // values.
        StampSavedProducts(*CoreCLS, Clock::current().today());
        CoreCLS->Update();
        // On a failure the method returns before RecordEditing is cleared, so the entry is still
        // pending and the operator can correct it and press Enter again, or cancel.
        if (const qint32 failure = CoreCLS->LastDllError(); failure != 0) {
            // Every refused save keeps the editor with its values; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        // The row is looked up only after binding again, since a new or renamed product may stand
        // in a different place than before.
        rtnBindingGrid();
        qint16 row = rowOfCode(code);
        m_grid->SelectRow(row);
        if (editor)
            editor->Unload();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        RecordEditing().clear();
        // Saving may have turned goods into a service or back, so the state of Add Stock is worked
        // out again.
        rtnAddStockState();
    });
}

void frmPOS::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdCancel_Click"), [&] {
        if (CoreCLS)
            CoreCLS->Cancel();
        if (frmPOSStock* editor = forms::Loaded<frmPOSStock>())
            editor->Unload();
        RecordEditing().clear();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        // Selecting the highlighted row again brings the source back to that product after the
        // abandoned entry.
        qint16 row = qint16(grdStock->Row());
        m_grid->SelectRow(row);
        rtnAddStockState();
    });
}

void frmPOS::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmPOS.mnuDelete_Click"), [&] {
        if (!CoreCLS)
            return;
        // The row number is kept, not the product: after row 5 is deleted and the grid bound
        // again, the product that stood in row 6 is in row 5 and gets selected.
        qint16 row = qint16(grdStock->Row());
        // The product asked about is the highlighted one, with nothing else pending to be saved along with it: also a
        // change typed into the editor after a grid click ended its entry is dropped, never written by this Update.
        RecordEditing().discardPending([this] { CoreCLS->Cancel(); });
        if (const RecordsetPtr rs = CoreCLS->primaryRecordset(); rs && rs->hasPendingChanges())
            CoreCLS->Cancel();
        m_grid->FollowRow();
        QString prompt = QStringLiteral("Are you sure to delete this product ?");
        // The code and description are read only when there is a product; otherwise the question
        // is asked without them.
        const Variant count = CoreCLS->RecordCount();
        if (!count.isEmpty() && count.toLong() > 0)
            prompt += QStringLiteral("\n\n%1  %2")
                          .arg(CoreCLS->Fields(Variant(QStringLiteral("Code"))).Value().toString(),
                               CoreCLS->Fields(Variant(QStringLiteral("Description"))).Value().toString());
        // Answering No keeps the product, but an entry that was pending is already gone, because
        // it was dropped before the question.
        if (MsgBox(prompt, Msg::YesNo | Msg::Question, QStringLiteral("Delete")) != Msg::Yes)
            return;
        if (frmPOSStock* editor = forms::Loaded<frmPOSStock>())
            editor->Unload();
        // Delete only marks the record and Update writes the deletion. If that fails, Cancel takes
        // the mark back, so that a later save does not carry it out, and the new binding shows the
        // product again.
        CoreCLS->Delete();
        CoreCLS->Update();
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        m_grid->SelectRow(row);
        rtnAddStockState();
    });
}

void frmPOS::cmdAdd_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdAdd_Click"), [&] {
        // The button's state stands for the goods rule of rtnAddStockState, so the rule holds for
        // the menu entry as well.
        if (!CoreCLS || !cmdAdd->isEnabled())
            return;
        const RecordsetPtr rs = CoreCLS->primaryRecordset();
        // A pending change is neither saved nor dropped here, unlike in mnuDelete_Click: the
        // operator has to settle it first.
        if (rs && rs->hasPendingChanges()) {
            MsgBox(QStringLiteral("Save or cancel the change of this product first !"), Msg::Information,
                   QStringLiteral("Add Stock"));
            return;
        }
        const Variant count = CoreCLS->RecordCount();
        if (count.isEmpty() || count.toLong() == 0)
            return;
        m_grid->FollowRow();
        // Modal, unlike the editor, so the highlighted product cannot change while stock is being
        // added to it.
        forms::frmPOSTotal().Show(ShowStyle::Modal, this);
    });
}

// This and searchFocus are defined here because turning a QFrame or QLineEdit into a QWidget needs
// their full types, which the header only declares in advance.
QWidget& frmPOS::searchResultBar()
{
    return *fraSearchResult;
}

QWidget& frmPOS::searchFocus()
{
    return *txtFocus;
}

void frmPOS::cmdSearch_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdSearch_Click"), [&] {
        if (!CoreCLS)
            return;
        // A search rebinds the grid the editor is bound to: the new product or change it holds would be lost or
        // saved into another product.
        const RecordsetPtr rs = CoreCLS->primaryRecordset();
        // Both conditions are needed: an open editor without changes does not stop a search.
        if (forms::Loaded<frmPOSStock>() && (RecordEditing().pending() || (rs && rs->hasPendingChanges()))) {
            MsgBox(QStringLiteral("Save or cancel the change of this product first !"), Msg::Information,
                   QStringLiteral("Search"));
            return;
        }
        forms::frmSearch().Open(*this, QStringLiteral(" POS"));
    });
}

void frmPOS::cmdShowAll_Click()
{
    common::trap(QStringLiteral("frmPOS.cmdShowAll_Click"), [&] {
        // A pending entry is dropped here without a question, whichever menu is current.
        closeDialogs();
        if (MenuState().MainMenuSelected() == 3) {
            // The search is undone by replacing the sources: new ones start without its narrowing.
            // They are released before the others open, so that the grid lets go of the old source
            // first.
            releaseSources();
            openSources();
            rtnBindingGrid();
            qint16 row = 1;
            m_grid->SelectRow(row);
        }
        fraSearchResult->hide();
    });
}

} // namespace marlbeck
