// The advanced panel of the rate policy editor: the scheme check boxes, the daily layout, the help bars, the total
// discount, and Apply and Cancel of the panel. The grids are filled and saved in frmSettingPolicyGrids.cpp and
// edited in place in frmSettingPolicyCellEdit.cpp.
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/SchemeCells.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
#include "server/shell/DarkButton.h"
#include "server/shell/ProgramForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using namespace scheme_cells;
using controls::advCommandButton;

namespace {

// These colours hold blue in the high byte and red in the low one: 0x92592C is red 44, green 89,
// blue 146. Swapping the order would turn the blue bars brown.
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor HelpColor = 0xB5BEC6, HelpText = 0x004000;

// The pieces are joined without separators, so each one carries its own trailing space or line
// break.
const char* const kDailyHelp[] = {"DAILY SCHEME : ",
                                  "\n\n",
                                  "Daily Scheme is a charge rate which that will vary according ",
                                  "to different time within a day. This can be setted in two way :",
                                  "\n\n",
                                  "By Hour : ",
                                  "\n",
                                  "Daily Scheme setted by Hour will have a different charge rate ",
                                  "after a duration of time. Administrator can either set the charge ",
                                  "rate to have increasing or decreasing rate",
                                  "\n\n",
                                  "By Period : ",
                                  "\n",
                                  "Daily Scheme can also be setted in a way to have different ",
                                  "charge rate at different period of time in a day ."};
const char* const kWeeklyHelp[] = {" WEEKLY SCHEME : ",
                                   "\n\n",
                                   "Weekly Scheme preset the charge rate in a PLUS or MINUS way. ",
                                   "User can either set the specific day(s) in a week to a charge rate ",
                                   "higher or lower than the charge rate presetted in the Simple Mode ",
                                   "previously. ",
                                   "\n",
                                   "For example : If you want to set the charge rate at weekend ",
                                   "$1.00 higher than in normal weekdays, you can key in +$1.00 in Saturday ",
                                   "and Sunday both in Member and Non-Member field. If you would like to set ",
                                   "to $1.00 lower than weekdays, use -$1.00."};

// The array's length is deduced, so a help text can gain or lose pieces without a count to keep in
// step. The pieces are read as Latin-1, so a character outside that set would come out wrong.
template <size_t N> QString joined(const char* const (&pieces)[N])
{
    QString text;
    for (const char* p : pieces)
        text += QString::fromLatin1(p);
    return text;
}

// Settings of the panel's rows that their kind cannot say.
void schemeBox(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
}
void schemeLayoutOption(QWidget* control)
{
    control->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
}
// Like the other settings functions here, this one casts without a check, so it may stand only in
// a row whose kind is the type it casts to.
void schemeHelpBar(QWidget* control)
{
    auto* bar = static_cast<advCommandButton*>(control);
    bar->setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
    bar->setBackColor(TitleColor);
    bar->setForeColor(RGB(255, 255, 255));
    bar->setHighlightColor(RGB(255, 255, 0));
}
void schemeWeeklyGrid(QWidget* control)
{
    auto* grid = static_cast<FlexGrid*>(control);
    // One heading row plus two rate rows, and one heading column plus seven days. chkScheme_Click
    // fills rows 1 to 2 and columns 1 to 7, so the two places must change together.
    grid->setRows(3);
    grid->setCols(8);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
}
void schemeRightAligned(QWidget* control)
{
    static_cast<QLineEdit*>(control)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
// A help panel, hidden until its bar is clicked.
void schemeHelpPanel(QWidget* control)
{
    // A child widget does not paint its palette's Window colour unless it fills its own
    // background; without this the grid would show through the help text.
    control->setAutoFillBackground(true);
    QPalette p = control->palette();
    p.setColor(QPalette::Window, toQColor(HelpColor));
    control->setPalette(p);
    // The explicit hide also keeps the panel hidden when its parent is shown.
    control->hide();
}
void schemeHelpText(QWidget* control)
{
    auto* text = static_cast<QLabel*>(control);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    // The transparent background lets the help panel's own colour show behind the words.
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(HelpText).name()));
}
// Has the same shape as the kind functions, taking parent and caption and returning the widget, so
// a table row can name it as its maker.
QWidget* schemeDarkButton(QWidget* parent, const QString& caption)
{
    advCommandButton* button = DarkButton(parent, "", caption, false);
    button->setSelectBox(true); // its focus box shows where the Tab key is
    return button;
}
void schemeSounding(QWidget* control)
{
    static_cast<advCommandButton*>(control)->setPlaySound(true);
}
// The in-place editors, hidden until an edit lays one over a cell.
void schemeCellBox(QWidget* control)
{
    auto* box = static_cast<QLineEdit*>(control);
    box->setFrame(false);
    box->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    box->hide();
}
void schemeCellList(QWidget* control)
{
    auto* list = static_cast<QComboBox*>(control);
    list->setEditable(false);
    list->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    list->hide();
}

} // namespace

// Creates the controls from one table, hands them to the members, switches them off and only then
// connects them. enableAdvance and connectAdvancedPanel use those members, so both must come after
// the assignments.
void frmSettingPolicy::buildAdvancedPanel()
{
    // The help panels lie over the grids; the in-place editors, laid over a cell when an edit opens, have the size
    // of a new control until then.
    const ControlTable table(
        fraChargeAdvance,
        {
            {kind<QCheckBox>, "chkScheme_0", " DAILY SCHEME", 240, 120, 3000, 285, nullptr, schemeBox},
            {kind<QRadioButton>, "optDaily_0", "By Hour", 3480, 120, 1320, 285, nullptr, schemeLayoutOption},
            {kind<QRadioButton>, "optDaily_1", "By Period", 4920, 120, 1320, 285, nullptr, schemeLayoutOption},
            {kind<advCommandButton>, "cmdAbout_0", "ABOUT : DAILY SCHEME", 240, 450, 6225, 255, nullptr, schemeHelpBar},
            {kind<FlexGrid>, "grdDaily", nullptr, 240, 720, 6225, 1425},
            {kind<QCheckBox>, "chkScheme_1", " WEEKLY SCHEME", 240, 2250, 3000, 285, nullptr, schemeBox},
            {kind<advCommandButton>, "cmdAbout_1", "ABOUT : WEEKLY SCHEME", 240, 2580, 6225, 255, nullptr,
             schemeHelpBar},
            {kind<FlexGrid>, "grdWeekly", nullptr, 240, 2850, 6225, 1125, nullptr, schemeWeeklyGrid},
            {kind<QCheckBox>, "chkScheme_2", " TOTAL DISCOUNT (%)", 240, 4200, 3000, 285, nullptr, schemeBox},
            {kind<QLineEdit>, "txtDiscount", nullptr, 3480, 4170, 900, 330, nullptr, schemeRightAligned},
            {kind<QLabel>, "lblPercent", "%", 4440, 4215, 240, 255},
            {kind<QFrame>, "picDailyScheme", nullptr, 240, 720, 6225, 3075, nullptr, schemeHelpPanel},
            {kind<QLabel>, "lblDailyScheme", nullptr, 60, 60, 6105, 2955, "picDailyScheme", schemeHelpText},
            {kind<QFrame>, "picWeeklyScheme", nullptr, 240, 720, 6225, 1950, nullptr, schemeHelpPanel},
            {kind<QLabel>, "lblWeeklyScheme", nullptr, 60, 60, 6105, 1830, "picWeeklyScheme", schemeHelpText},
            {schemeDarkButton, "cmdCustomise", "Customize...", 6720, 720, 1800, 375},
            {schemeDarkButton, "cmdApplyAdvance", "Apply", 7140, 4590, 960, 375},
            {schemeDarkButton, "cmdCancelAdvance", "Cancel", 8160, 4590, 960, 375, nullptr, schemeSounding},
            {kind<QLineEdit>, "txtGrid", nullptr, 0, 0, 1500, 450, nullptr, schemeCellBox},
            {kind<QComboBox>, "cboGrid", nullptr, 0, 0, 1500, 450, nullptr, schemeCellList},
        });
    for (int i = 0; i <= 2; ++i)
        chkScheme.Add(i, table.get<QCheckBox>(QStringLiteral("chkScheme_%1").arg(i)));
    // The group makes the two layouts exclude each other, so checking one by hand or from code
    // unchecks the other. The form owns the group.
    auto* layouts = new QButtonGroup(this);
    for (int i = 0; i <= 1; ++i) {
        optDaily.Add(i, table.get<QRadioButton>(QStringLiteral("optDaily_%1").arg(i)));
        layouts->addButton(&optDaily(i));
        cmdAbout.Add(i, table.get<advCommandButton>(QStringLiteral("cmdAbout_%1").arg(i)));
    }
    grdDaily = table.get<FlexGrid>("grdDaily");
    grdWeekly = table.get<FlexGrid>("grdWeekly");
    txtDiscount = table.get<QLineEdit>("txtDiscount");
    lblPercent = table.get<QLabel>("lblPercent");
    picDailyScheme = table.get<QFrame>("picDailyScheme");
    lblDailyScheme = table.get<QLabel>("lblDailyScheme");
    picWeeklyScheme = table.get<QFrame>("picWeeklyScheme");
    lblWeeklyScheme = table.get<QLabel>("lblWeeklyScheme");
    cmdCustomise = table.get<advCommandButton>("cmdCustomise");
    cmdApplyAdvance = table.get<advCommandButton>("cmdApplyAdvance");
    cmdCancelAdvance = table.get<advCommandButton>("cmdCancelAdvance");
    txtGrid = table.get<QLineEdit>("txtGrid");
    cboGrid = table.get<QComboBox>("cboGrid");

    // Until the policy's schemes are shown, nothing on the panel takes input.
    enableAdvance(false);
    for (QWidget* off : {&optDaily(0), &optDaily(1)})
        off->setEnabled(false);
    for (QWidget* off : std::initializer_list<QWidget*>{grdDaily, grdWeekly, txtDiscount, lblPercent})
        off->setEnabled(false);
    // Connected last, so that none of the settings made above runs a handler.
    connectAdvancedPanel();
}

// Joins the controls to their handlers. Several of these signals also fire when code changes the
// control, so the methods that load the panel set off the same handlers as the operator does.
void frmSettingPolicy::connectAdvancedPanel()
{
    // toggled comes for a change made by setChecked too, but not when the box already has that
    // state. cmdAdvance_Click therefore runs chkScheme_Click for each box it really changes.
    for (int i = 0; i <= 2; ++i)
        connect(&chkScheme(i), &QCheckBox::toggled, this, [this, i] { chkScheme_Click(i); });
    for (int i = 0; i <= 1; ++i) {
        // A switch of layout fires twice, once for the button going off and once for the one going
        // on. Only the second is passed on, so the grid is filled once.
        connect(&optDaily(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDaily_Click(i);
        });
        connect(&cmdAbout(i), &advCommandButton::Click, this, [this, i] { cmdAbout_Click(i); });
        connect(KeyEvents::of(&cmdAbout(i)), &KeyEvents::KeyPress, this,
                [this, i](int& k) { cmdAbout_KeyPress(i, k); });
    }
    for (FlexGrid* grid : {grdDaily, grdWeekly}) {
        // This name is what activeGrid compares, so the grids' names in the control table must
        // stay as they are there.
        const QString name = grid->objectName();
        connect(grid, &FlexGrid::GotFocus, this, [this, grid, name] {
            strActiveGrid = name;
            rtnEndEdit(grid);
        });
        // An in-place editor lies over one cell at a fixed spot. Moving to another cell or
        // scrolling would leave it over the wrong one, so either ends the edit first.
        connect(grid, &FlexGrid::LeaveCell, this, [this, grid] { rtnEndEdit(grid); });
        connect(grid, &FlexGrid::Scroll, this, [this, grid] { rtnEndEdit(grid); });
        connect(grid, &FlexGrid::DblClick, this, [this, grid] { rtnStartEdit(grid); });
    }
    connect(grdDaily, &FlexGrid::KeyPress, this, &frmSettingPolicy::grdDaily_KeyPress);
    connect(grdDaily, &FlexGrid::KeyDown, this, &frmSettingPolicy::grdDaily_KeyDown);
    connect(grdWeekly, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        common::trap(QStringLiteral("frmSettingPolicy.grdWeekly_KeyPress(KeyAscii)"),
                     [&] {
                         // KeyAscii is a reference, so the zero reaches the sender of the key. The
                         // trap's argument list was built before the body ran and still holds the
                         // original key.
                         KeyAscii = 0; // the key that opens the box is not put into it
                         rtnGridEditText(grdWeekly);
                     },
                     {KeyAscii});
    });
    connect(KeyEvents::of(txtGrid), &KeyEvents::KeyDown, this, &frmSettingPolicy::txtGrid_KeyDown);
    connect(KeyEvents::of(txtGrid), &KeyEvents::KeyPress, this, [](int& KeyAscii) {
        // Esc (27) and Enter (13) are dropped as characters here; txtGrid_KeyDown receives the
        // same keys on its own signal.
        if (KeyAscii == 27 || KeyAscii == 13)
            KeyAscii = 0;
    });
    // activated comes only from a choice by the operator, so filling the list or selecting an
    // entry from code does not run cboGrid_Click.
    connect(cboGrid, &QComboBox::activated, this, [this] { cboGrid_Click(); });
    // textChanged also fires when showPercent puts a different text into the box, which switches
    // Apply and Cancel on. Code that wants them off must call enableAdvance(false) after
    // showPercent.
    connect(txtDiscount, &QLineEdit::textChanged, this, &frmSettingPolicy::txtDiscount_Change);
    connect(cmdApplyAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyAdvance_Click);
    connect(cmdCancelAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelAdvance_Click);
    connect(cmdCustomise, &advCommandButton::Click, this, &frmSettingPolicy::cmdCustomise_Click);
}

// Apply and Cancel go on and off together: on once something on the panel has changed, off after a
// full save or a return to the stored values.
void frmSettingPolicy::enableAdvance(bool enabled)
{
    cmdApplyAdvance->setEnabled(enabled);
    cmdCancelAdvance->setEnabled(enabled);
}

// Finds the grid that last had the focus by its recorded name. Gives null until one of the two has
// had it, so callers must test the result.
FlexGrid* frmSettingPolicy::activeGrid() const
{
    if (strActiveGrid == QLatin1String("grdDaily"))
        return grdDaily;
    if (strActiveGrid == QLatin1String("grdWeekly"))
        return grdWeekly;
    return nullptr;
}

// The stored percentage the locale's way, fraction included.
void frmSettingPolicy::showPercent()
{
    txtDiscount->setText(Regional::current().numberText(CurrentPolicy().TotalDiscountPercent()));
}

// Fits the daily help to the grid's present width and leaves the heights alone. The label is kept
// 100 twips narrower than its panel, so the wrapped text stays inside the right edge.
void frmSettingPolicy::sizeDailyHelp()
{
    picDailyScheme->resize(grdDaily->width(), picDailyScheme->height());
    lblDailyScheme->resize(grdDaily->width() - twipsToPixels(100), lblDailyScheme->height());
}

// ---- the mode button and the panel's boxes ----

void frmSettingPolicy::cmdAdvance_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdAdvance_Click"), [&] {
        clsPolicy& policy = CurrentPolicy();
        // The caption itself records the mode and names the one a click leads to. It is compared
        // letter for letter, spaces and line break included, so a caption changed in one place
        // must be changed in all of them.
        if (cmdAdvance->Caption() == QStringLiteral(" Advance\r\n       Mode")) {
            if (policy.UseDailyScheme()) {
                // If the box was clear, this runs chkScheme_Click(0) at once, before the next
                // line. If it was already ticked no signal comes, which is why the steps below
                // enable and fill the grid themselves.
                chkScheme(0).setChecked(true);
                optDaily(0).setEnabled(true);
                optDaily(1).setEnabled(true);
                grdDaily->setEnabled(true);
                const int type = policy.DailySchemeType();
                if (type == dsByHour || type == dsByPeriod) {
                    // The scheme type doubles as the button's index, so the values of dsByHour and
                    // dsByPeriod must match the order of the two buttons.
                    optDaily(type).setChecked(true);
                    sizeDailyHelp();
                    type == dsByHour ? rtnBindingGridByHour() : rtnBindingGridByPeriod();
                }
            } else {
                chkScheme(0).setChecked(false);
                optDaily(0).setEnabled(false);
                optDaily(1).setEnabled(false);
                grdDaily->setEnabled(false);
            }
            if (policy.UseWeeklyScheme()) {
                grdWeekly->setEnabled(true);
                chkScheme(1).setChecked(true);
                rtnBindingGridWeekly();
            } else {
                grdWeekly->setEnabled(false);
                chkScheme(1).setChecked(false);
            }
            const bool discount = policy.UseTotalDiscount();
            // Must come before the box is changed. Clearing a ticked discount box makes
            // chkScheme_Click store whatever number txtDiscount holds; with the stored percentage
            // shown first, that writes the same value back instead of a leftover entry.
            showPercent();
            chkScheme(2).setChecked(discount);
            txtDiscount->setEnabled(discount);
            lblPercent->setEnabled(discount);
            bringPanelForward(fraChargeAdvance);
            cmdAdvance->setCaption(QStringLiteral("   Simple\r\n       Mode"));
        } else if (cmdAdvance->Caption() == QStringLiteral("   Simple\r\n       Mode")) {
            bringPanelForward(fraCharge);
            cmdAdvance->setCaption(QStringLiteral(" Advance\r\n       Mode"));
            rtnSetUsedSchemeIcons();
        }
    });
}

// Runs after a scheme box has changed, so isChecked already gives the new state. Ticking enables
// the scheme's controls and loads them from the policy; unticking disables them, and for the daily
// scheme and the discount first keeps what they held.
void frmSettingPolicy::chkScheme_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.chkScheme_Click(Index)"),
                 [&] {
                     // Closes an open cell editor before the daily grid below is saved, cleared or
                     // refilled.
                     rtnEndEdit(grdDaily);
                     enableAdvance(true);
                     const bool ticked = chkScheme(Index).isChecked();
                     if (Index == 0 && ticked) {
                         grdDaily->setEnabled(true);
                         grdDaily->Clear();
                         optDaily(0).setEnabled(true);
                         optDaily(1).setEnabled(true);
                         // Any stored type other than dsByPeriod falls back to the hourly layout,
                         // so one of the two buttons is chosen in every case.
                         const int type = CurrentPolicy().DailySchemeType() == dsByPeriod ? 1 : 0;
                         // The flag makes optDaily_Click return at once. Without it, checking a
                         // button that was off would fill the grid there and the line below would
                         // fill it a second time.
                         m_settingDaily = true;
                         optDaily(type).setChecked(true);
                         m_settingDaily = false;
                         sizeDailyHelp();
                         type == 0 ? rtnBindingGridByHour() : rtnBindingGridByPeriod();
                     } else if (Index == 0) {
                         // The save must come before Clear, which empties the cells it reads.
                         // Apply does not save the daily grid of an unticked scheme, so this is
                         // where its cells are kept.
                         if (optDaily(0).isChecked())
                             rtnUpdateGridByHour();
                         else if (optDaily(1).isChecked())
                             rtnUpdateGridByPeriod();
                         grdDaily->setEnabled(false);
                         grdDaily->Clear();
                         optDaily(0).setEnabled(false);
                         optDaily(1).setEnabled(false);
                     } else if (Index == 1 && ticked) {
                         grdWeekly->setEnabled(true);
                         rtnBindingGridWeekly();
                         // Where the check reports blank weekly columns, all 2 x 7 = 14 rate cells
                         // get the neutral value, and the grid is coloured again to match the new
                         // contents.
                         if (fncCheckBlankColumnForWeekly()) {
                             for (int r = 1; r <= 2; ++r)
                                 for (int d = 1; d <= 7; ++d)
                                     grdWeekly->setTextMatrix(r, d, neutral());
                             rtnSetGridColor(grdWeekly);
                         }
                     } else if (Index == 1) {
                         grdWeekly->Clear();
                         grdWeekly->setEnabled(false);
                     } else if (Index == 2 && ticked) {
                         txtDiscount->setEnabled(true);
                         lblPercent->setEnabled(true);
                         showPercent();
                     } else if (Index == 2) {
                         // The percentage is kept at once (a box that holds no number changes nothing).
                         if (const auto percent = Regional::current().parseNumber(txtDiscount->text()))
                             CurrentPolicy().setTotalDiscountPercent(*percent);
                         txtDiscount->setEnabled(false);
                         lblPercent->setEnabled(false);
                     }
                     enableAdvance(true);
                 },
                 {Index});
}

// Refills the daily grid in the layout just chosen. Does nothing while chkScheme_Click is checking
// a button itself, since that method fills the grid on its own.
void frmSettingPolicy::optDaily_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.optDaily_Click(Index)"),
                 [&] {
                     if (m_settingDaily)
                         return;
                     rtnEndEdit(grdDaily);
                     enableAdvance(true);
                     sizeDailyHelp();
                     if (optDaily(0).isChecked())
                         rtnBindingGridByHour();
                     else if (optDaily(1).isChecked())
                         rtnBindingGridByPeriod();
                 },
                 {Index});
}

// A click on a bar opens its help or, if it is open, closes it. The other help is hidden in both
// cases, so at most one is showing.
void frmSettingPolicy::cmdAbout_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdAbout_Click(Index)"),
                 [&] {
                     QFrame* shown = Index == 0 ? picDailyScheme : picWeeklyScheme;
                     QFrame* other = Index == 0 ? picWeeklyScheme : picDailyScheme;
                     FlexGrid* grid = Index == 0 ? grdDaily : grdWeekly;
                     (Index == 0 ? lblDailyScheme : lblWeeklyScheme)
                         ->setText(Index == 0 ? joined(kDailyHelp) : joined(kWeeklyHelp));
                     // Both panels are created at top 720, where the daily grid stands. The move
                     // takes the weekly help down to its own grid at 2850, and raise puts it above
                     // whatever it then overlaps.
                     shown->move(shown->x(), grid->y());
                     shown->raise();
                     shown->setVisible(!shown->isVisible());
                     other->hide();
                 },
                 {Index});
}

// Esc on either bar closes both helps and is used up. Other keys pass on unchanged.
void frmSettingPolicy::cmdAbout_KeyPress(int Index, int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdAbout_KeyPress(Index,KeyAscii)"),
                 [&] {
                     if (KeyAscii != 27)
                         return;
                     KeyAscii = 0;
                     picDailyScheme->hide();
                     picWeeklyScheme->hide();
                 },
                 {Index, KeyAscii});
}

void frmSettingPolicy::txtDiscount_Change()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtDiscount_Change"), [&] { enableAdvance(true); });
}

// ---- Apply and Cancel ----

void frmSettingPolicy::cmdApplyAdvance_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdApplyAdvance_Click"), [&] {
        // An edit in progress ends first, so what was typed into the cell is saved with the rest.
        if (txtGrid->isVisible() || cboGrid->isVisible())
            if (FlexGrid* g = activeGrid())
                rtnEndEdit(g);
        // Hides the editors even when activeGrid knew no grid and no edit could be ended.
        txtGrid->hide();
        cboGrid->hide();
        // The buttons exclude each other, so at most one pass does any work. With neither checked,
        // the daily part is skipped and the weekly save follows.
        for (int type = 0; type <= 1; ++type) {
            if (!optDaily(type).isChecked())
                continue;
            // A save that ended early (a question answered No, a bad cell) stops here: nothing more is written and
            // the operator's cells stay. An unticked scheme was saved when it was unticked.
            if (chkScheme(0).isChecked()) {
                if (!(type == 0 ? rtnUpdateGridByHour() : rtnUpdateGridByPeriod()))
                    return;
                // Fills the grid again after a successful save, so the cells show what the policy
                // now holds.
                type == 0 ? rtnBindingGridByHour() : rtnBindingGridByPeriod();
            }
            // The choice is saved for an unticked scheme as well: with By Period checked and the
            // box clear, it is called with false and 1.
            if (!CurrentPolicy().SaveDailyChoice(chkScheme(0).isChecked(), type)) {
                rtnShowStoredSchemes();
                return;
            }
        }
        if (!rtnUpdateGridWeekly())
            return;
        rtnBindingGridWeekly();
        if (!rtnUpdateDiscount())
            return;
        // Reached only when every part was saved, so the sound tells the operator that Apply went
        // through.
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

// Saves the discount box and its percentage as the last part of Apply. The result starts as false
// and turns true on the final line, so an early return leaves the caller with false.
bool frmSettingPolicy::rtnUpdateDiscount()
{
    bool written = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateDiscount"), [&] {
        const std::optional<double> percent = Regional::current().parseNumber(txtDiscount->text());
        // The text must be a number even when the discount box is clear, because the percentage is
        // saved along with the flag.
        if (!percent) {
            invalidValue();
            // Leaves only the trapped body; the method itself still goes on to return written.
            return;
        }
        if (!CurrentPolicy().SaveDiscount(chkScheme(2).isChecked(), *percent)) {
            rtnShowStoredSchemes();
            return;
        }
        // Being the last part, a successful save here means nothing is pending, so Apply and
        // Cancel go off.
        PendingChange = false;
        enableAdvance(false);
        written = true;
    });
    return written;
}

void frmSettingPolicy::cmdCancelAdvance_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelAdvance_Click"), [&] { rtnShowStoredSchemes(); });
}

// Puts the policy's values back into the grids and the discount box, for Cancel and for a save
// that failed. The daily grid is filled in the layout now chosen on the panel.
void frmSettingPolicy::rtnShowStoredSchemes()
{
    if (optDaily(0).isChecked())
        rtnBindingGridByHour();
    else if (optDaily(1).isChecked())
        rtnBindingGridByPeriod();
    rtnBindingGridWeekly();
    showPercent();
    cboGrid->hide();
    txtGrid->hide();
    PendingChange = false;
    // Must stay after showPercent: a changed text there runs txtDiscount_Change, which switches
    // the two buttons on again.
    enableAdvance(false);
}

} // namespace marlbeck
