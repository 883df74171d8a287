#include "server/pos/frmSearch.h"

#include "common/Trap.h"
#include "common/clsINI.h"
#include "controls/advCommandButton.h"
#include "platform/data/Recordset.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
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
constexpr OleColor Back = 0x00EFF7F7, Band = 0x00435567;
const QString Section = QStringLiteral("LastValue");
const QString Key = QStringLiteral("SearchText");

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height,
              const StdFont& font = StdFont(QStringLiteral("Arial"), 8.25))
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font.toQFont());
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& caption, const QString& tag, int left, int top,
                     int width)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", tag);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(b, left, top, width, 255);
    return b;
}

// The screen's pointer is the hourglass while a search runs and the default again on every way out.
struct Hourglass {
    Hourglass() { Screen::setMousePointer(Pointer::Hourglass); }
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

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Band, 0, 0, FormWidth, 345);
    lblAction = label(this, "lblAction", QStringLiteral(" Search ..."), 60, 45, 3000, 255,
                      StdFont(QStringLiteral("Arial"), 9, true));
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    dragBy(lblAction);
    cmdExit = new controls::advCommandButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setCaption(QStringLiteral("r"));
    cmdExit->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    cmdExit->setBackColor(Band);
    cmdExit->setForeColor(0x00FFFFFF);
    cmdExit->setAlignment(2);
    placeTwips(cmdExit, FormWidth - 345, 45, 270, 255);

    auto* faint = label(this, "lblSearch", QStringLiteral("SEARCH"), 240, 2940, 2400, 420,
                        StdFont(QStringLiteral("Arial"), 18, true));
    faint->setStyleSheet(QStringLiteral("color: #c6beb5; background: transparent;"));

    label(this, "lblSearchBy", QStringLiteral("Search by :"), 240, 600, 900, 255);
    cboSearchBy = new QComboBox(this);
    cboSearchBy->setObjectName(QStringLiteral("cboSearchBy"));
    placeTwips(cboSearchBy, 1200, 555, 2535, 315);

    label(this, "lblText", QStringLiteral("Text :"), 240, 1005, 900, 255);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    placeTwips(txtSearch, 1200, 960, 2535, 315);
    cmdShowCalendar = new controls::advCommandButton(this);
    cmdShowCalendar->setObjectName(QStringLiteral("cmdShowCalendar"));
    cmdShowCalendar->setCaption(QStringLiteral("6"));
    cmdShowCalendar->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
    cmdShowCalendar->setBackColor(0x00CEDBDE);
    cmdShowCalendar->setAlignment(2);
    placeTwips(cmdShowCalendar, 3765, 960, 285, 315);
    optBoolean[1] = option(this, "optBoolean_1", QStringLiteral("TRUE"), QStringLiteral("="), 1200, 990, 900);
    optBoolean[0] = option(this, "optBoolean_0", QStringLiteral("FALSE"), QStringLiteral("="), 2250, 990, 900);
    optBoolean[1]->setChecked(true);

    chkMatchSimilar = new QCheckBox(QStringLiteral("Match similar words."), this);
    chkMatchSimilar->setObjectName(QStringLiteral("chkMatchSimilar"));
    chkMatchSimilar->setChecked(true);
    placeTwips(chkMatchSimilar, 1200, 1395, 2535, 255);

    fraCriteria = new QFrame(this);
    fraCriteria->setObjectName(QStringLiteral("fraCriteria"));
    placeTwips(fraCriteria, 240, 1755, 4800, 615);
    label(fraCriteria, "lblCriteria", QStringLiteral("Criteria :"), 0, 45, 900, 255);
    optCritiria[0] =
        option(fraCriteria, "optCritiria_0", QStringLiteral("Equal (=)"), QStringLiteral("="), 960, 0, 1500);
    optCritiria[1] =
        option(fraCriteria, "optCritiria_1", QStringLiteral("Greater (>)"), QStringLiteral(">"), 960, 300, 1500);
    optCritiria[2] =
        option(fraCriteria, "optCritiria_2", QStringLiteral("Less (<)"), QStringLiteral("<"), 2640, 0, 1500);
    optCritiria[0]->setChecked(true);

    cmdSearch = new controls::advCommandButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setCaption(QStringLiteral("Search"));
    cmdSearch->setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
    cmdSearch->setBackColor(0x00CEDBDE);
    cmdSearch->setHighlightColor(0x00808080);
    cmdSearch->setAlignment(2);
    placeTwips(cmdSearch, 3840, 3030, 1200, 315);

    Calendar = new MonthView(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->hide();

    setSearchType(SearchKind::All);

    using controls::advCommandButton;
    connect(cmdSearch, &advCommandButton::Click, this, &frmSearch::cmdSearch_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmSearch::cmdExit_Click);
    // Only the click toggles the calendar: the button's taking the focus on the same press must not undo it.
    connect(cmdShowCalendar, &advCommandButton::Click, this, &frmSearch::cmdShowCalendar_Click);
    connect(Calendar, &MonthView::DateClick, this, &frmSearch::Calendar_DateClick);
    connect(cboSearchBy, &QComboBox::currentIndexChanged, this, [this] { cboSearchBy_Click(); });
    connect(KeyEvents::of(cboSearchBy), &KeyEvents::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == 27)
            Unload();
    });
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

frmSearch::~frmSearch() = default;

void frmSearch::Open(SearchOwner& owner, const QString& caption)
{
    common::trap(QStringLiteral("frmSearch.Open"), [&] {
        OwnerForm = &owner;
        lblAction->setText(caption);
        QWidget* main = forms::Loaded<frmContainer>();
        Show(ShowStyle::Modeless, main ? main : &owner.searchWindow());
    });
}

bool frmSearch::ownerKnown() const
{
    if (!OwnerForm)
        return false;
    const QString name = OwnerForm->searchWindow().objectName();
    return name == QStringLiteral("frmPOS") || name == QStringLiteral("frmMembership");
}

SearchOwnerKind frmSearch::ownerKind() const
{
    return OwnerForm && OwnerForm->searchWindow().objectName() == QStringLiteral("frmMembership")
               ? SearchOwnerKind::Members
               : SearchOwnerKind::Catalogue;
}

void frmSearch::Form_Load()
{
    common::trap(QStringLiteral("frmSearch.Form_Load"), [&] {
        m_closing = false;
        Move(4755, 2265);
        if (frmContainer* main = forms::Loaded<frmContainer>())
            shpBorder->setFillColor(main->shpMain->FillColor());
        BindingComboBox();
        BindingLastSearch();
        txtSearch->selectAll();
        txtSearch->setFocus();
    });
}

void frmSearch::BindingComboBox()
{
    common::trap(QStringLiteral("frmSearch.BindingComboBox"), [&] {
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
                 [&] { txtSearch->setText(common::IniFile().ReadINI(SettingsFilePath(), Section, Key, QString())); });
}

void frmSearch::UpdateLastSearch()
{
    common::trap(QStringLiteral("frmSearch.UpdateLastSearch"),
                 [&] { common::IniFile().WriteINI(SettingsFilePath(), Section, Key, txtSearch->text()); });
}

void frmSearch::cboSearchBy_Click()
{
    common::trap(QStringLiteral("frmSearch.cboSearchBy_Click"),
                 [&] { setSearchType(SearchKindOf(ownerKind(), cboSearchBy->currentText())); });
}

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
    for (QRadioButton* b : optCritiria)
        if (b->isChecked()) {
            c.comparison = b->property("Tag").toString();
            break;
        }
    c.matchSimilar = chkMatchSimilar->isChecked() && chkMatchSimilar->isEnabled();
    c.yesNo = optBoolean[1]->isChecked();
    return c;
}

bool frmSearch::rtnSearch()
{
    bool applied = false;
    common::trap(QStringLiteral("frmSearch.rtnSearch"), [&] {
        Hourglass pointer;
        if (!ownerKnown())
            return;
        clsDatabase* source = OwnerForm->searchSource();
        if (!source || (txtSearch->text().isEmpty() && m_searchType != SearchKind::YesNo))
            return;
        // The fields in the order of the data member: a dragged heading moves only where a column shows.
        const RecordsetPtr rs = source->primaryRecordset();
        QStringList columns = rs ? rs->fieldNames() : QStringList();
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
            taken = rs && rs->Filter().toString() == filter;
        }
        if (!taken) {
            // Nothing was filtered: the owner keeps what it showed, and is not told that its rows matched.
            Screen::setMousePointer(Pointer::Default);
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
        bar.move(0, ownerKind() == SearchOwnerKind::Members ? 0 : bar.y());
        bar.show();
        bar.raise();
        if (QWidget* count = OwnerForm->countBar())
            count->hide();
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
        if (Calendar->isVisible()) {
            Calendar->hide();
            return;
        }
        Calendar->ShowBy(txtSearch, MonthViewPlace::Below);
    });
}

void frmSearch::Calendar_DateClick(const Date& DateClicked)
{
    common::trap(QStringLiteral("frmSearch.Calendar_DateClick(DateClicked)"), [&] {
        txtSearch->setText(Regional::current().shortDate(DateClicked));
        Calendar->hide();
    });
}

void frmSearch::Form_Deactivate()
{
    common::trap(QStringLiteral("frmSearch.Form_Deactivate"), [&] {
        if (!isLoaded() || m_closing)
            return;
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
                     m_closing = true;
                     UpdateLastSearch();
                     Calendar->hide();
                     Screen::setMousePointer(Pointer::Default);
                 },
                 {cancel});
}

} // namespace marlbeck
