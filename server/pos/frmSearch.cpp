/*
 * Runs the search dialog shared by the catalogue and the member register, working on either
 * through the SearchOwner interface. Open stores the owner and shows the form; loading then fills
 * the column list from the owner's grid headings and brings back the last text. The chosen column
 * sets the search kind, which decides the inputs on view. A search gathers those inputs into a
 * SearchCriteria, has SearchFilter turn them into a filter string, sets it on the owner's data
 * source and then updates the owner's grid, result bar and count. Unloading stores the text for
 * next time.
 */
#include "server/pos/frmSearch.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/clsOptions.h"
#include "server/pos/SearchOwner.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/frmContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 5280, FormHeight = 3540;
// Band is the starting colour of the title strip; Form_Load replaces it with the main window's own
// colour when that window is loaded.
constexpr OleColor Back = 0x00EFF7F7, Band = 0x00435567;

QFont searchArial(double size = 8.25, bool bold = false)
{
    return StdFont(QStringLiteral("Arial"), size, bold).toQFont();
}

// The settings of the dialog's rows that their kinds do not say.
void searchBand(QWidget* control)
{
    auto* band = static_cast<Shape*>(control);
    band->setBorderStyle(0);
    band->setFillStyle(Fill::Solid);
    band->setFillColor(Band);
}
void searchCaption(QWidget* control)
{
    control->setFont(searchArial());
    control->setStyleSheet(QStringLiteral("background: transparent;"));
}
void searchTitle(QWidget* control)
{
    control->setFont(searchArial(9, true));
    control->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}
void searchWatermark(QWidget* control)
{
    control->setFont(searchArial(18, true));
    control->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent;"));
}
void searchCloseButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    b->setBackColor(Band);
    b->setForeColor(0x00FFFFFF);
    b->setAlignment(2);
}
void searchCalendarButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    b->setBackColor(0x00CEDBDE);
    b->setAlignment(2);
}
void searchButton(QWidget* control)
{
    auto* b = static_cast<controls::advCommandButton*>(control);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
    b->setBackColor(0x00CEDBDE);
    b->setAlignment(2);
}
// An option carries the comparison it stands for in its Tag.
void searchOptionTagged(QWidget* control, const char* comparison)
{
    // criteria() reads this property back as the comparison, so the string set here is what
    // reaches the filter builder.
    control->setProperty("Tag", QString::fromLatin1(comparison));
    control->setFont(searchArial());
}
// Also used for the FALSE button, whose Tag is not read: a yes/no search looks only at which of
// the two buttons is checked.
void searchOptionEqual(QWidget* control)
{
    searchOptionTagged(control, "=");
}
void searchOptionEqualChosen(QWidget* control)
{
    searchOptionTagged(control, "=");
    static_cast<QRadioButton*>(control)->setChecked(true);
}
void searchOptionGreater(QWidget* control)
{
    searchOptionTagged(control, ">");
}
void searchOptionLess(QWidget* control)
{
    searchOptionTagged(control, "<");
}
void searchTicked(QWidget* control)
{
    static_cast<QCheckBox*>(control)->setChecked(true);
}

// The screen's pointer is the hourglass while a search runs and the default again on every way out.
struct Hourglass {
    Hourglass() { Screen::setMousePointer(Pointer::Hourglass); }
    // Sets the default pointer outright and does not restore an earlier one, so a nested Hourglass
    // would end the outer one's display early.
    ~Hourglass() { Screen::setMousePointer(Pointer::Default); }
};
} // namespace

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    setCaption(QStringLiteral("Search"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    setStyleSheet(QStringLiteral("QWidget#frmSearch { border: 1px solid #404040; }"));

    buildControls();

    // Puts the controls into a consistent state before any column is chosen: the calendar button,
    // the criteria frame and the TRUE/FALSE pair are hidden. It needs the controls, so it follows
    // buildControls.
    setSearchType(SearchKind::All);

    using controls::advCommandButton;
    connect(cmdSearch, &advCommandButton::Click, this, &frmSearch::cmdSearch_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmSearch::cmdExit_Click);
    // Only the click toggles the calendar: the button's taking the focus on the same press must not undo it.
    connect(cmdShowCalendar, &advCommandButton::Click, this, &frmSearch::cmdShowCalendar_Click);
    // The signal also fires when code changes the index, which is why BindingComboBox blocks it
    // while filling the list.
    connect(cboSearchBy, &QComboBox::currentIndexChanged, this, [this] { cboSearchBy_Click(); });
    connect(KeyEvents::of(cboSearchBy), &KeyEvents::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == 27)
            Unload();
    });
    // Enter searches and Escape closes, as the operator's hands are on the keyboard here. Enter is
    // set to 0 before the search so that the box does not handle it as well.
    connect(KeyEvents::of(txtSearch), &KeyEvents::KeyPress, this, [this](int& KeyAscii) {
        common::trap(QStringLiteral("frmSearch.txtSearch_KeyPress(KeyAscii)"), [&] {
            if (KeyAscii == 13) {
                KeyAscii = 0;
                cmdSearch_Click();
            } else if (KeyAscii == 27) {
                Unload();
            }
        });
    });
}

void frmSearch::buildControls()
{
    using controls::advCommandButton;
    // The TRUE/FALSE pair lies over the same spot as txtSearch, and setSearchType shows one or the
    // other. Qt makes radio buttons exclusive among siblings, so keeping the three comparisons
    // inside fraCriteria lets them hold their own choice, apart from the TRUE/FALSE pair on the
    // form. Positions inside fraCriteria count from the frame's corner.
    const ControlTable table(
        this,
        {
            {kind<Shape>, "shpBorder", nullptr, 0, 0, 5280, 345, nullptr, searchBand},
            {kind<QLabel>, "lblAction", " Search ...", 60, 45, 3000, 255, nullptr, searchTitle},
            {kind<advCommandButton>, "cmdExit", "r", 4935, 45, 270, 255, nullptr, searchCloseButton},
            {kind<QLabel>, "lblSearch", "SEARCH", 240, 2940, 2400, 420, nullptr, searchWatermark},
            {kind<QLabel>, "lblSearchBy", "Search by :", 240, 600, 900, 255, nullptr, searchCaption},
            {kind<QComboBox>, "cboSearchBy", nullptr, 1200, 555, 2535, 315},
            {kind<QLabel>, "lblText", "Text :", 240, 1005, 900, 255, nullptr, searchCaption},
            {kind<QLineEdit>, "txtSearch", nullptr, 1200, 960, 2535, 315},
            {kind<advCommandButton>, "cmdShowCalendar", "6", 3765, 960, 285, 315, nullptr, searchCalendarButton},
            {kind<QRadioButton>, "optBoolean_1", "TRUE", 1200, 990, 900, 255, nullptr, searchOptionEqualChosen},
            {kind<QRadioButton>, "optBoolean_0", "FALSE", 2250, 990, 900, 255, nullptr, searchOptionEqual},
            {kind<QCheckBox>, "chkMatchSimilar", "Match similar words.", 1200, 1395, 2535, 255, nullptr, searchTicked},
            {kind<QFrame>, "fraCriteria", nullptr, 240, 1755, 4800, 615},
            {kind<QLabel>, "lblCriteria", "Criteria :", 0, 45, 900, 255, "fraCriteria", searchCaption},
            {kind<QRadioButton>, "optCritiria_0", "Equal (=)", 960, 0, 1500, 255, "fraCriteria",
             searchOptionEqualChosen},
            {kind<QRadioButton>, "optCritiria_1", "Greater (>)", 960, 300, 1500, 255, "fraCriteria",
             searchOptionGreater},
            {kind<QRadioButton>, "optCritiria_2", "Less (<)", 2640, 0, 1500, 255, "fraCriteria", searchOptionLess},
            {kind<advCommandButton>, "cmdSearch", "Search", 3840, 3030, 1200, 315, nullptr, searchButton},
        });
    shpBorder = table.get<Shape>("shpBorder");
    lblAction = table.get<QLabel>("lblAction");
    dragBy(lblAction);
    cmdExit = table.get<advCommandButton>("cmdExit");
    cboSearchBy = table.get<QComboBox>("cboSearchBy");
    txtSearch = table.get<QLineEdit>("txtSearch");
    cmdShowCalendar = table.get<advCommandButton>("cmdShowCalendar");
    // The index is the truth value: 1 is TRUE and 0 is FALSE. criteria() relies on this when it
    // reads optBoolean[1].
    optBoolean[1] = table.get<QRadioButton>("optBoolean_1");
    optBoolean[0] = table.get<QRadioButton>("optBoolean_0");
    chkMatchSimilar = table.get<QCheckBox>("chkMatchSimilar");
    fraCriteria = table.get<QFrame>("fraCriteria");
    // Builds the names optCritiria_0 to optCritiria_2, which must match the table rows; the array
    // size and the rows have to change together.
    for (size_t i = 0; i < optCritiria.size(); ++i)
        optCritiria[i] = table.get<QRadioButton>(QStringLiteral("optCritiria_%1").arg(i));
    cmdSearch = table.get<advCommandButton>("cmdSearch");
}

frmSearch::~frmSearch() = default;

// The owner is set before Show because loading the form reads it to fill the column list. Only a
// pointer is kept, so the owner must outlive its use by the dialog.
void frmSearch::Open(SearchOwner& owner, const QString& caption)
{
    common::trap(QStringLiteral("frmSearch.Open"), [&] {
        OwnerForm = &owner;
        lblAction->setText(caption);
        QWidget* main = forms::Loaded<frmContainer>();
        Show(ShowStyle::Modeless, main ? main : &owner.searchWindow());
    });
}

// Owners are recognised by the objectName of their window. If one of those windows were renamed,
// the list would offer just "ALL" and rtnSearch would return false without a message.
bool frmSearch::ownerKnown() const
{
    if (!OwnerForm)
        return false;
    const QString name = OwnerForm->searchWindow().objectName();
    return name == QStringLiteral("frmPOS") || name == QStringLiteral("frmMembership");
}

// Everything but the member register counts as the catalogue, even a null owner, so ownerKnown has
// to be asked first where the difference matters.
SearchOwnerKind frmSearch::ownerKind() const
{
    return OwnerForm && OwnerForm->searchWindow().objectName() == QStringLiteral("frmMembership")
               ? SearchOwnerKind::Members
               : SearchOwnerKind::Catalogue;
}

void frmSearch::Form_Load()
{
    common::trap(QStringLiteral("frmSearch.Form_Load"), [&] {
        // Form_Unload sets this flag; unless it is cleared on loading, a dialog that is loaded
        // again would ignore the loss of activation.
        m_closing = false;
        Move(4755, 2265);
        if (frmContainer* main = forms::Loaded<frmContainer>())
            shpBorder->setFillColor(main->shpMain->FillColor());
        BindingComboBox();
        BindingLastSearch();
        // The old text comes back selected, so typing replaces it while Enter repeats the search.
        txtSearch->selectAll();
        txtSearch->setFocus();
    });
}

// Row 0 of the owner's grid holds the headings, so a grid of four columns gives five entries,
// "ALL" first. With an unknown owner "ALL" stands alone.
void frmSearch::BindingComboBox()
{
    common::trap(QStringLiteral("frmSearch.BindingComboBox"), [&] {
        // Clearing and filling would otherwise run cboSearchBy_Click on passing states of the
        // list. The blocker ends with the lambda, and the call after it sets the search type once
        // for the finished list.
        const QSignalBlocker quiet(cboSearchBy);
        cboSearchBy->clear();
        cboSearchBy->addItem(QStringLiteral("ALL"));
        if (ownerKnown()) {
            const FlexGrid& grid = OwnerForm->searchGrid();
            for (int c = 0; c < grid.Cols(); ++c)
                cboSearchBy->addItem(grid.TextMatrix(0, c));
        }
        cboSearchBy->setCurrentIndex(0);
    });
    cboSearchBy_Click();
}

void frmSearch::BindingLastSearch()
{
    common::trap(QStringLiteral("frmSearch.BindingLastSearch"),
                 [&] { txtSearch->setText(AppOptions().POSLastSearchText()); });
}

// Stores whatever is in the box, searched for or not, and an empty box replaces the earlier text
// as well.
void frmSearch::UpdateLastSearch()
{
    common::trap(QStringLiteral("frmSearch.UpdateLastSearch"),
                 [&] { AppOptions().setPOSLastSearchText(txtSearch->text()); });
}

// The kind of search follows from the heading's text together with the kind of owner, so a changed
// grid heading can change which inputs appear.
void frmSearch::cboSearchBy_Click()
{
    common::trap(QStringLiteral("frmSearch.cboSearchBy_Click"),
                 [&] { setSearchType(SearchKindOf(ownerKind(), cboSearchBy->currentText())); });
}

// A Date column, for example, keeps the text box and adds the calendar button and the comparisons,
// while a YesNo column swaps the text box for the TRUE/FALSE pair. The similar-words box is
// disabled, not hidden, when the column is not text, and criteria() depends on that.
void frmSearch::setSearchType(SearchKind vData)
{
    m_searchType = vData;
    const bool text = vData == SearchKind::Text || vData == SearchKind::All;
    const bool date = vData == SearchKind::Date;
    const bool number = vData == SearchKind::Integer || vData == SearchKind::Currency;
    const bool yesNo = vData == SearchKind::YesNo;
    txtSearch->setVisible(!yesNo);
    chkMatchSimilar->setEnabled(text);
    cmdShowCalendar->setVisible(date);
    fraCriteria->setVisible(date || number);
    for (QRadioButton* b : optBoolean)
        b->setVisible(yesNo);
}

SearchCriteria frmSearch::criteria() const
{
    SearchCriteria c;
    c.text = txtSearch->text();
    c.comparison = QStringLiteral("=");
    // The first checked button wins: with "Greater (>)" chosen, c.comparison becomes ">". The "="
    // set above stands if none is checked.
    for (QRadioButton* b : optCritiria)
        if (b->isChecked()) {
            c.comparison = b->property("Tag").toString();
            break;
        }
    // The box keeps its tick while disabled, so the enabled state is tested too; otherwise a date
    // or number search would ask for similar words.
    c.matchSimilar = chkMatchSimilar->isChecked() && chkMatchSimilar->isEnabled();
    c.yesNo = optBoolean[1]->isChecked();
    return c;
}

// Works in three stages: build the filter, set it and confirm that the source took it, then bring
// the owner's window up to date. The owner's display is left alone until the filter is confirmed.
bool frmSearch::rtnSearch()
{
    bool applied = false;
    common::trap(QStringLiteral("frmSearch.rtnSearch"), [&] {
        Hourglass pointer;
        if (!ownerKnown())
            return;
        clsDatabase* source = OwnerForm->searchSource();
        // Empty text means there is nothing to look for, except in a yes/no search, where the text
        // box is hidden and the answer comes from the radio buttons.
        if (!source || (txtSearch->text().isEmpty() && m_searchType != SearchKind::YesNo))
            return;
        // The fields in the order of the data member: a dragged heading moves only where a column shows.
        const RecordsetPtr rs = source->primaryRecordset();
        QStringList columns = rs ? rs->fieldNames() : QStringList();
        // With no recordset, or one without fields, the grid's headings stand in as the column
        // names.
        if (columns.isEmpty()) {
            const FlexGrid& grid = OwnerForm->searchGrid();
            for (int c = 0; c < grid.Cols(); ++c)
                columns << grid.TextMatrix(0, c);
        }
        const QString filter = SearchFilter(ownerKind(), columns, cboSearchBy->currentText(), criteria());
        bool taken = false;
        if (!filter.isEmpty()) {
            source->Filter(filter);
            const RecordsetPtr rs = source->primaryRecordset();
            // Success is judged by reading the filter back, from a recordset fetched anew after
            // the change. An empty filter string never gets this far and leaves taken false.
            taken = rs && rs->Filter().toString() == filter;
        }
        if (!taken) {
            // Nothing was filtered: the owner keeps what it showed, and is not told that its rows matched.
            Screen::setMousePointer(Pointer::Default);
            // The pointer is reset by hand above because the Hourglass destructor runs only after
            // this box is closed. Passing both texts to one arg call keeps a "%2" typed by the
            // operator from being replaced by the column name.
            MsgBox(QStringLiteral("Nothing can be searched for \"%1\" in %2 !")
                       .arg(txtSearch->text(), cboSearchBy->currentText()),
                   Msg::Information, QStringLiteral("Invalid"));
            return;
        }
        // The register's grid is drawn afresh first: a refresh clears the widths and shading its styling sets.
        if (ownerKind() == SearchOwnerKind::Members)
            OwnerForm->searchGrid().Refresh();
        OwnerForm->rtnSetGridEffect();
        QWidget& bar = OwnerForm->searchResultBar();
        // The bar goes to the left edge in both windows; in the register it also goes to the top,
        // while in the catalogue it keeps its height.
        bar.move(0, ownerKind() == SearchOwnerKind::Members ? 0 : bar.y());
        bar.show();
        bar.raise();
        // An owner may have no count bar and return null; where there is one, it is hidden while
        // the result bar shows.
        if (QWidget* count = OwnerForm->countBar())
            count->hide();
        // Read after the filter is set, so it is the number of matching rows; an empty Variant is
        // shown as 0.
        const Variant found = source->RecordCount();
        OwnerForm->searchCountBox().setText(QString::number(found.isEmpty() ? 0 : found.toLong()));
        OwnerForm->searchApplied();
        applied = true;
    });
    return applied;
}

void frmSearch::cmdSearch_Click()
{
    common::trap(QStringLiteral("frmSearch.cmdSearch_Click"), [&] {
        // Tells an empty box from a failed search, since rtnSearch returns false for both. Empty
        // text closes the dialog quietly, whereas a refused text such as letters for a number
        // column keeps it open.
        const bool nothingToDo = txtSearch->text().isEmpty() && m_searchType != SearchKind::YesNo;
        // A text that cannot be searched stays in the box to be corrected.
        if (!rtnSearch() && !nothingToDo && ownerKnown())
            return;
        Unload();
    });
}

void frmSearch::cmdExit_Click()
{
    common::trap(QStringLiteral("frmSearch.cmdExit_Click"), [&] { Unload(); });
}

void frmSearch::cmdShowCalendar_Click()
{
    common::trap(QStringLiteral("frmSearch.cmdShowCalendar_Click"), [&] {
        if (Calendar && Calendar->isVisible()) {
            Calendar->hide();
            return;
        }
        // Made when first asked for: most searches are not by a date, and a month view takes longer to make than
        // the rest of the dialog.
        if (!Calendar) {
            // The dialog is the Qt parent and so deletes the calendar with itself. The pointer is
            // kept, so later clicks show the same calendar again and the signal is connected once.
            Calendar = new MonthView(this);
            Calendar->setObjectName(QStringLiteral("Calendar"));
            Calendar->hide();
            connect(Calendar, &MonthView::DateClick, this, &frmSearch::Calendar_DateClick);
        }
        Calendar->ShowBy(txtSearch, MonthViewPlace::Below);
    });
}

void frmSearch::Calendar_DateClick(const Date& DateClicked)
{
    common::trap(QStringLiteral("frmSearch.Calendar_DateClick(DateClicked)"), [&] {
        // The date is written in the regional short format into the same box that criteria()
        // reads, so a picked date and a typed one take the same path.
        txtSearch->setText(Regional::current().shortDate(DateClicked));
        if (Calendar)
            Calendar->hide();
    });
}

void frmSearch::Form_Deactivate()
{
    common::trap(QStringLiteral("frmSearch.Form_Deactivate"), [&] {
        // Unloading can itself take activation away and bring control back here; the flag stops a
        // second Unload.
        if (!isLoaded() || m_closing)
            return;
        // Copied first so that the focus step does not depend on the dialog's own state after
        // Unload.
        SearchOwner* owner = OwnerForm;
        Unload();
        if (owner)
            owner->searchFocus().setFocus();
    });
}

void frmSearch::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmSearch.Form_Unload(Cancel)"),
                 [&] {
                     // Set before anything below can shift activation, such as hiding the
                     // calendar. cancel is left as it came, so this handler does not hold the
                     // dialog open.
                     m_closing = true;
                     UpdateLastSearch();
                     if (Calendar)
                         Calendar->hide();
                     Screen::setMousePointer(Pointer::Default);
                 },
                 {cancel});
}

} // namespace marlbeck
