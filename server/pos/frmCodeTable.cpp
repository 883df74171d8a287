/*
 * Runs a window over one table of codes, switching between a display mode of labels and an entry
 * mode of bound boxes. The constructor builds the common controls; a derived window adds its
 * fields, fills m_boxes and calls connectGrid, and loading then creates the data source and binds
 * grid and boxes to it. The button, menu and grid handlers change records through CoreCLS and keep
 * the shared RecordEditing flags in step. Typed values stay pending on CoreCLS until Enter passes
 * its checks and updates, or until they are cancelled.
 */
#include "server/pos/frmCodeTable.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/pos/CodeIndexes.h"
#include "server/shell/clsCore.h"
#include "server/shell/DarkButton.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>

namespace marlbeck {

using namespace platform;

namespace {
// Sizes here are in twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so a width
// of 9795 is 653 pixels.
constexpr int FormWidth = 9795, FormHeight = 7950;
// An OleColor holds its bytes as blue, green, red, so Band 0x00435567 is the same colour as the
// #675543 in the tab frame's style sheet.
constexpr OleColor Back = 0x00DEE7EF, Band = 0x00435567;

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    StyleDataButton(b);
    placeTwips(b, left, top, 915, 285);
    return b;
}
} // namespace

// Leaves txtCode, txtName, txtDescription and m_grid null. A derived window must create the boxes
// with addField and addDescription and call connectGrid before Form_Load runs, because loading
// uses them without a check.
frmCodeTable::frmCodeTable(const Setup& setup) : m_setup(setup)
{
    setObjectName(setup.name);
    setCaption(setup.caption);
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Band, 0, 0, FormWidth, 345);
    grdData = new FlexGrid(this);
    grdData->setObjectName(QStringLiteral("grd") + setup.member);
    // With no fixed columns, column 0 is an ordinary data column; rowOfCode reads the codes from
    // it.
    grdData->setFixedCols(0);
    grdData->setSelectionMode(1);
    grdData->setDataMember(setup.member);
    placeTwips(grdData, 0, 360, FormWidth, 4185);
    Shape::band(this, QStringLiteral("Shape2_1"), Band, 0, 4530, FormWidth, 255);

    tabFrame = new QFrame(this);
    tabFrame->setObjectName(QStringLiteral("tbr") + setup.member);
    // The selector names this one frame, so the border is not passed on to the labels inside it.
    // It has to match the object name set just above.
    tabFrame->setStyleSheet(
        QStringLiteral("QFrame#tbr%1 { background: #EFF7F7; border: 1px solid #675543; }").arg(setup.member));
    placeTwips(tabFrame, 60, 4830, 9650, 3050);
    auto* tab = new QLabel(setup.member, tabFrame);
    tab->setObjectName(QStringLiteral("lblTab"));
    tab->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    placeTwips(tab, 120, 120, 1500, 255);

    cmdNew = button(tabFrame, "cmdNew", QStringLiteral("&New"), 330, 510);
    cmdEdit = button(tabFrame, "cmdEdit", QStringLiteral("&Edit"), 1320, 510);
    cmdEnter = button(tabFrame, "cmdEnter", QStringLiteral("En&ter"), 2610, 510);
    cmdCancel = button(tabFrame, "cmdCancel", QStringLiteral("&Cancel"), 3600, 510);
    // The window starts in display mode, where there is no entry to finish. The click sound is off
    // because the two handlers play their own sound once the save or cancel has gone through.
    for (auto* b : {cmdEnter, cmdCancel}) {
        b->setPlaySound(false);
        b->setEnabled(false);
    }

    Label1 = new QLabel(setup.title, tabFrame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(StdFont(QStringLiteral("Arial"), 15.75, true).toQFont());
    Label1->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent; border: none;"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(Label1, 6000, 2520, 3500, 390);

    mnuPopup = new QMenu(setup.member, this);
    mnuPopup->setObjectName(QStringLiteral("mnu") + setup.member);
    mnuEdit = mnuPopup->addAction(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    if (setup.separatorAfterEdit)
        mnuPopup->addSeparator();
    mnuDelete = mnuPopup->addAction(QStringLiteral("&Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    if (!setup.separatorAfterEdit)
        mnuPopup->addSeparator();
    mnuInfo = mnuPopup->addAction(QStringLiteral("&Info..."));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));

    using controls::advCommandButton;
    connect(cmdNew, &advCommandButton::Click, this, &frmCodeTable::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmCodeTable::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmCodeTable::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmCodeTable::cmdCancel_Click);
    connect(mnuEdit, &QAction::triggered, this,
            [this] { common::trap(objectName() + QStringLiteral(".mnuEdit_Click"), [&] { cmdEdit_Click(); }); });
    connect(mnuDelete, &QAction::triggered, this, &frmCodeTable::mnuDelete_Click);
}

frmCodeTable::~frmCodeTable() = default;

// Both labels take their number from lblData's size before the new one is appended, so a caption
// and its data label share it. The order of calls therefore fixes the index by which
// rtnShowOnLabel fills the labels.
QLabel* frmCodeTable::addCaption(const char* caption, int captionLeft, int captionTop, int left, int top, int width,
                                 int height)
{
    auto* title = new QLabel(QString::fromLatin1(caption), tabFrame);
    title->setObjectName(QStringLiteral("lblSupplier_%1").arg(lblData.size()));
    title->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    placeTwips(title, captionLeft, captionTop, 1200, 255);
    auto* data = new QLabel(tabFrame);
    data->setObjectName(QStringLiteral("lblData_%1").arg(lblData.size()));
    data->setStyleSheet(QStringLiteral("background: transparent; border: none; font-weight: bold;"));
    data->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    data->setWordWrap(true);
    placeTwips(data, left, top + 30, width, height);
    lblData << data;
    return data;
}

// The box lies at the label's place and starts hidden; rtnEditMode swaps the two for the code and
// the name. It is not entered in m_boxes here, so the caller has to list it there with its field
// name, or it stays unbound.
QLabel* frmCodeTable::addField(const char* caption, const char* boxName, int captionLeft, int captionTop, int left,
                               int top, int width, int height, BoundTextBox*& box)
{
    QLabel* data = addCaption(caption, captionLeft, captionTop, left, top, width, height);
    box = new BoundTextBox(tabFrame);
    box->setObjectName(QString::fromLatin1(boxName));
    placeTwips(box, left, top, width, 330);
    box->hide();
    return data;
}

// The description's box is of another type than those in m_boxes, so rtnBindingControls and
// Form_Unload bind and unbind it on their own lines.
QLabel* frmCodeTable::addDescription(int captionLeft, int captionTop, int left, int top, int width, int height)
{
    QLabel* data = addCaption("Description :", captionLeft, captionTop, left, top, width, height);
    txtDescription = new BoundTextArea(tabFrame);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    placeTwips(txtDescription, left, top, width, height);
    txtDescription->hide();
    return data;
}

// Call this after the fields are added and before Form_Load, which already selects a row through
// m_grid.
void frmCodeTable::connectGrid(bool focusOnHeader)
{
    DataGridFamily family;
    family.window = m_setup.name;
    family.grid = grdData->objectName();
    // The source is looked up at each call rather than captured, since CoreCLS is created in
    // Form_Load and gone after Form_Unload.
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuPopup;
    // The first label shows the code, so an empty one means there is no record for the menu to act
    // on.
    family.menuAllowed = [this] { return !lblData.isEmpty() && !lblData.first()->text().isEmpty(); };
    family.dblClick = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    family.positioned = [this] { rtnShowOnLabel(); };
    // When the grid drops a pending entry, the window has to leave entry mode as well, or the
    // boxes would stay open over a record no longer being edited.
    family.discarded = [this] {
        rtnEditMode(false);
        entryEnded();
    };
    family.gotFocusAlwaysCancels = true;
    if (focusOnHeader)
        family.headerSelected = [this] { setFocus(); };
    m_grid = new DataWindowGrid(*grdData, std::move(family), this);
}

void frmCodeTable::Form_Load()
{
    common::trap(m_setup.name + QStringLiteral(".Form_Load"), [&] {
        // The source must exist before the two binding calls, which hand its raw pointer to the
        // grid and the boxes.
        CoreCLS = std::make_unique<clsDatabase>();
        MenuState().setSubMenuSelected(m_setup.subMenu);
        // The editing flags are reached through a free function and not held by this window, so
        // they are cleared on loading and again on unloading.
        RecordEditing().clear();
        rtnBindingGrid();
        rtnBindingControls();
        rtnShowOnLabel();
        qint16 row = 1;
        m_grid->SelectRow(row);
        // Selecting the row can change the current record, so the labels are filled again from the
        // boxes.
        rtnShowOnLabel();
    });
}

void frmCodeTable::Form_Unload(int& cancel)
{
    common::trap(m_setup.name + QStringLiteral(".Form_Unload(Cancel)"),
                 [&] {
                     RecordEditing().clear();
                     // The boxes and the grid hold a plain pointer to the source. They are let go
                     // before CoreCLS is reset, or they would point at a deleted object.
                     for (const auto& [box, field] : m_boxes)
                         box->bind(nullptr, QString(), QString());
                     txtDescription->bind(nullptr, QString(), QString());
                     grdData->setDataSource(nullptr);
                     CoreCLS.reset();
                 },
                 {cancel});
}

// Runs on loading and again after a save or a delete, so that the grid takes up the changed rows;
// the styling is applied anew each time.
void frmCodeTable::rtnBindingGrid()
{
    common::trap(m_setup.name + QStringLiteral(".rtnBindingGrid"), [&] {
        grdData->setDataMember(m_setup.member);
        grdData->setDataSource(CoreCLS.get());
        basEnhanceControl::StyleGrid(*grdData, m_setup.widths);
    });
}

void frmCodeTable::rtnBindingControls()
{
    common::trap(m_setup.name + QStringLiteral(".rtnBindingControls"), [&] {
        for (const auto& [box, field] : m_boxes)
            box->bind(CoreCLS.get(), m_setup.member, field);
        txtDescription->bind(CoreCLS.get(), m_setup.member, QStringLiteral("Description"));
    });
}

void frmCodeTable::rtnShowOnLabel()
{
    common::trap(m_setup.name + QStringLiteral(".rtnShowOnLabel"), [&] {
        // The order must be that in which the labels were added: code, name, description. Labels
        // beyond these three are left to an override.
        const QStringList shown{txtCode->text(), txtName->text(), txtDescription->Text()};
        for (int i = 0; i < shown.size() && i < lblData.size(); ++i)
            lblData[i]->setText(shown[i]);
    });
}

// Switches only the controls. The callers set or clear the RecordEditing flags themselves, and an
// override has to show or hide the boxes a derived window adds.
void frmCodeTable::rtnEditMode(bool bol)
{
    common::trap(m_setup.name + QStringLiteral(".rtnEditMode(bol)"), [&] {
        for (QWidget* box :
             {static_cast<QWidget*>(txtCode), static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtDescription)})
            box->setVisible(bol);
        for (QLabel* label : lblData)
            label->setVisible(!bol);
        cmdNew->setEnabled(!bol);
        cmdEdit->setEnabled(!bol);
        cmdEnter->setEnabled(bol);
        cmdCancel->setEnabled(bol);
    });
}

void frmCodeTable::cmdNew_Click()
{
    common::trap(m_setup.name + QStringLiteral(".cmdNew_Click"), [&] {
        // An unfinished entry is dropped first; otherwise it would still be pending when Enter
        // writes the batch with the new record.
        RecordEditing().discardPending([this] { CoreCLS->Cancel(); });
        CoreCLS->AddNew();
        RecordEditing().beginAdding();
        rtnEditMode(true);
        txtCode->setFocus();
    });
}

void frmCodeTable::cmdEdit_Click()
{
    common::trap(m_setup.name + QStringLiteral(".cmdEdit_Click"), [&] {
        const Variant count = CoreCLS ? CoreCLS->RecordCount() : Variant();
        // With no record there is nothing to edit. The button then stays disabled until
        // rtnEditMode(false) enables it again, as it does after a first record is saved.
        if (count.isEmpty() || count.toLong() == 0) {
            cmdEdit->setEnabled(false);
            return;
        }
        // The record is brought to the highlighted row before the boxes open, so that the entry
        // changes the record the operator sees marked.
        m_grid->FollowRow();
        RecordEditing().beginEditing();
        rtnEditMode(true);
    });
}

// Gives an empty text for an empty table instead of reading a field where there is no current
// record.
QString frmCodeTable::currentCode() const
{
    const Variant count = CoreCLS ? CoreCLS->RecordCount() : Variant();
    if (count.isEmpty() || count.toLong() == 0)
        return {};
    return CoreCLS->Fields(Variant(QStringLiteral("Code"))).Value().toString();
}

// Finds the row by its code in column 0, in any case of the letters, and falls back to the last
// row when none matches. Row numbers are passed on as qint16, so the result is capped: row 40000
// would give 32767.
qint16 frmCodeTable::rowOfCode(const QString& code) const
{
    for (int row = grdData->FixedRows(); row < grdData->Rows(); ++row)
        if (grdData->TextMatrix(row, 0).compare(code, Qt::CaseInsensitive) == 0)
            return qint16(std::min(row, 32767));
    return qint16(std::min(grdData->Rows() - 1, 32767));
}

bool frmCodeTable::rtnCheckLengths()
{
    // The columns' widths in both tables: a longer text is refused as typed, never stored cut.
    const struct {
        QWidget* box;
        QString text;
        const char* name;
        int width;
    } fields[] = {{txtCode, txtCode->text(), "Code", 20},
                  {txtName, txtName->text(), "Name", 50},
                  {txtDescription, txtDescription->Text(), "Description", 100}};
    // Tells which value was refused, puts the focus in its box and returns false, so that a caller
    // can return the result directly.
    const auto refused = [&](QWidget* box, const QString& text, const char* name) {
        MsgBox(QStringLiteral("%1 %2 \"%3\" is not a valid value !").arg(m_setup.caption, QLatin1String(name), text),
               Msg::Information, QStringLiteral("Invalid"));
        rtnShowRefused(box);
        return false;
    };
    // Stops at the first text that is too long, so one message shows at a time. A code of 20
    // characters passes and one of 21 is refused; the limits a derived window adds come after
    // these three.
    for (const auto& f : fields)
        if (f.text.size() > f.width)
            return refused(f.box, f.text, f.name);
    for (const ColumnLimit& limit : m_limits)
        if (limit.box->text().size() > limit.width)
            return refused(limit.box, limit.box->text(), limit.name);
    return true;
}

// Checks for a blank code, the lengths and a duplicate before anything is written. Each refusal
// returns early, leaving the window in entry mode with the typed values still pending, so the
// operator can correct them and press Enter again.
void frmCodeTable::cmdEnter_Click()
{
    common::trap(m_setup.name + QStringLiteral(".cmdEnter_Click"), [&] {
        qint16 row = qint16(grdData->Row());
        const QString code = txtCode->text();
        if (code.isEmpty()) {
            MsgBox(m_setup.blankMessage, Msg::Information, QStringLiteral("Blank"));
            return;
        }
        if (!rtnCheckLengths())
            return;
        const Field field = CoreCLS->Fields(Variant(QStringLiteral("Code")));
        // An edited record may keep its own code, so the code it had before the edit is passed
        // along. The field's present value would not do: it can already hold the typed code, which
        // would then pass as the record's own.
        const QString own = RecordEditing().AddingRecord() ? QString() : field.OriginalValue().toString();
        if (CodeTaken(m_setup.table, code, own)) {
            MsgBox(QStringLiteral("%1 Code \"%2\" is already used by another %3 !")
                       .arg(m_setup.caption, code, m_setup.duplicateText),
                   Msg::Information, QStringLiteral("Duplicate"));
            return;
        }
        CoreCLS->Update();
        if (const qint32 failure = CoreCLS->LastDllError(); failure != 0) {
            // A refused save keeps the entry with its values pending; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        // The flag is read here because clear() further down resets it, while the choice of row
        // still depends on it.
        const bool added = RecordEditing().AddingRecord();
        rtnBindingGrid();
        rtnEditMode(false);
        entryEnded();
        // A new record's place is known only once the grid is bound again, so it is looked up by
        // code; an edited one returns to the row noted at the start.
        row = added ? rowOfCode(code) : row;
        m_grid->SelectRow(row);
        rtnShowOnLabel();
        RecordEditing().clear();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

void frmCodeTable::cmdCancel_Click()
{
    common::trap(m_setup.name + QStringLiteral(".cmdCancel_Click"), [&] {
        // The row is noted before the cancel, which can change what the grid shows, and is
        // selected again at the end.
        qint16 row = qint16(grdData->Row());
        CoreCLS->Cancel();
        entryEnded();
        rtnEditMode(false);
        RecordEditing().clear();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmCodeTable::mnuDelete_Click()
{
    common::trap(m_setup.name + QStringLiteral(".mnuDelete_Click"), [&] {
        qint16 row = qint16(grdData->Row());
        // The record asked about is the highlighted one, with nothing else pending to be saved along with it.
        RecordEditing().discardPending([this] { CoreCLS->Cancel(); });
        rtnEditMode(false);
        entryEnded();
        m_grid->FollowRow();
        const QString code = currentCode();
        if (MsgBox(QStringLiteral("Are you sure to delete ") + code + QStringLiteral(" ?"), Msg::YesNo | Msg::Question,
                   QStringLiteral("Delete")) != Msg::Yes) {
            // The answer was No, so the highlight returns to the row it had and the table is left
            // alone.
            m_grid->SelectRow(row);
            return;
        }
        CoreCLS->Delete();
        CoreCLS->Update();
        // A failed delete is taken back; left pending, it would be tried again with the next save.
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        // The same row number is selected again: after row 3 is deleted, the highlight falls on
        // the record that moved up into row 3.
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

} // namespace marlbeck
