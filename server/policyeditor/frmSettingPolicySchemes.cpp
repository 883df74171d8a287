// The advanced panel of the rate policy editor: the scheme check boxes, the daily layout, the help bars, the total
// discount, and Apply and Cancel of the panel. The grids are filled and saved in frmSettingPolicyGrids.cpp and
// edited in place in frmSettingPolicyCellEdit.cpp.
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/SchemeCells.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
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

constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor HelpColor = 0xB5BEC6, HelpText = 0x004000;
constexpr int GridLeft = 240, DailyTop = 720, WeeklyTop = 2850, GridWidth = 6225;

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

template <size_t N> QString joined(const char* const (&pieces)[N])
{
    QString text;
    for (const char* p : pieces)
        text += QString::fromLatin1(p);
    return text;
}

QFrame* helpPanel(QWidget* parent, const char* name, QLabel*& text, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, toQColor(HelpColor));
    f->setPalette(p);
    placeTwips(f, GridLeft, DailyTop, GridWidth, height);
    text = new QLabel(f);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(toQColor(HelpText).name()));
    placeTwips(text, 60, 60, GridWidth - 120, height - 120);
    f->hide();
    return f;
}

} // namespace

void frmSettingPolicy::buildAdvancedPanel()
{
    QWidget* panel = fraChargeAdvance;
    const auto check = [&](int i, const QString& caption, int top) {
        auto* c = new QCheckBox(caption, panel);
        c->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
        chkScheme.Add(i, c);
        placeTwips(c, GridLeft, top, 3000, 285);
        connect(c, &QCheckBox::toggled, this, [this, i] { chkScheme_Click(i); });
    };
    const auto bar = [&](int i, const QString& caption, int top) {
        auto* b = new advCommandButton(panel);
        b->setCaption(caption);
        b->setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
        b->setBackColor(TitleColor);
        b->setForeColor(RGB(255, 255, 255));
        b->setHighlightColor(RGB(255, 255, 0));
        cmdAbout.Add(i, b);
        placeTwips(b, GridLeft, top, GridWidth, 255);
        connect(b, &advCommandButton::Click, this, [this, i] { cmdAbout_Click(i); });
        connect(KeyEvents::of(b), &KeyEvents::KeyPress, this, [this, i](int& k) { cmdAbout_KeyPress(i, k); });
    };
    check(0, QStringLiteral(" DAILY SCHEME"), 120);
    auto* layouts = new QButtonGroup(this);
    const QString layoutCaptions[] = {QStringLiteral("By Hour"), QStringLiteral("By Period")};
    for (int i = 0; i <= 1; ++i) {
        auto* o = new QRadioButton(layoutCaptions[i], panel);
        o->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        optDaily.Add(i, o);
        layouts->addButton(o);
        placeTwips(o, 3480 + i * 1440, 120, 1320, 285);
        connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDaily_Click(i);
        });
    }
    bar(0, QStringLiteral("ABOUT : DAILY SCHEME"), 450);
    grdDaily = new FlexGrid(panel);
    grdDaily->setObjectName(QStringLiteral("grdDaily"));
    placeTwips(grdDaily, GridLeft, DailyTop, GridWidth, 1425);
    check(1, QStringLiteral(" WEEKLY SCHEME"), 2250);
    bar(1, QStringLiteral("ABOUT : WEEKLY SCHEME"), 2580);
    grdWeekly = new FlexGrid(panel);
    grdWeekly->setObjectName(QStringLiteral("grdWeekly"));
    grdWeekly->setRows(3);
    grdWeekly->setCols(8);
    grdWeekly->setFixedRows(1);
    grdWeekly->setFixedCols(1);
    placeTwips(grdWeekly, GridLeft, WeeklyTop, GridWidth, 1125);
    check(2, QStringLiteral(" TOTAL DISCOUNT (%)"), 4200);
    txtDiscount = new QLineEdit(panel);
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    txtDiscount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(txtDiscount, 3480, 4170, 900, 330);
    lblPercent = new QLabel(QStringLiteral("%"), panel);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    placeTwips(lblPercent, 4440, 4215, 240, 255);
    picDailyScheme = helpPanel(panel, "picDailyScheme", lblDailyScheme, 3075);
    picWeeklyScheme = helpPanel(panel, "picWeeklyScheme", lblWeeklyScheme, 1950);

    const auto push = [&](const char* name, const QString& caption, bool sound) {
        auto* b = new advCommandButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setCaption(caption);
        b->setFont(StdFont(QStringLiteral("Arial"), 9, true));
        b->setBackColor(RGB(64, 64, 64));
        b->setForeColor(RGB(255, 255, 255));
        b->setHighlightColor(RGB(255, 255, 0));
        b->setAlignment(2);
        b->setPlaySound(sound);
        return b;
    };
    cmdCustomise = push("cmdCustomise", QStringLiteral("Customize..."), false);
    placeTwips(cmdCustomise, 6720, 720, 1800, 375);
    cmdApplyAdvance = push("cmdApplyAdvance", QStringLiteral("Apply"), false);
    placeTwips(cmdApplyAdvance, 7140, 4590, 960, 375);
    cmdCancelAdvance = push("cmdCancelAdvance", QStringLiteral("Cancel"), true);
    placeTwips(cmdCancelAdvance, 8160, 4590, 960, 375);
    enableAdvance(false);

    txtGrid = new QLineEdit(panel);
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    txtGrid->setFrame(false);
    txtGrid->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    txtGrid->hide();
    cboGrid = new QComboBox(panel);
    cboGrid->setObjectName(QStringLiteral("cboGrid"));
    cboGrid->setEditable(false);
    cboGrid->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    cboGrid->hide();

    for (int i = 0; i <= 1; ++i)
        optDaily(i).setEnabled(false);
    grdDaily->setEnabled(false);
    grdWeekly->setEnabled(false);
    txtDiscount->setEnabled(false);
    lblPercent->setEnabled(false);

    for (FlexGrid* grid : {grdDaily, grdWeekly}) {
        const QString name = grid->objectName();
        connect(grid, &FlexGrid::GotFocus, this, [this, grid, name] {
            strActiveGrid = name;
            rtnEndEdit(grid);
        });
        connect(grid, &FlexGrid::LeaveCell, this, [this, grid] { rtnEndEdit(grid); });
        connect(grid, &FlexGrid::Scroll, this, [this, grid] { rtnEndEdit(grid); });
        connect(grid, &FlexGrid::DblClick, this, [this, grid] { rtnStartEdit(grid); });
    }
    connect(grdDaily, &FlexGrid::KeyPress, this, &frmSettingPolicy::grdDaily_KeyPress);
    connect(grdDaily, &FlexGrid::KeyDown, this, &frmSettingPolicy::grdDaily_KeyDown);
    connect(grdWeekly, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        common::trap(QStringLiteral("frmSettingPolicy.grdWeekly_KeyPress(KeyAscii)"),
                     [&] {
                         KeyAscii = 0; // the key that opens the box is not put into it
                         rtnGridEditText(grdWeekly);
                     },
                     {KeyAscii});
    });
    connect(KeyEvents::of(txtGrid), &KeyEvents::KeyDown, this, &frmSettingPolicy::txtGrid_KeyDown);
    connect(KeyEvents::of(txtGrid), &KeyEvents::KeyPress, this, [](int& KeyAscii) {
        if (KeyAscii == 27 || KeyAscii == 13)
            KeyAscii = 0;
    });
    connect(cboGrid, &QComboBox::activated, this, [this] { cboGrid_Click(); });
    connect(txtDiscount, &QLineEdit::textChanged, this, &frmSettingPolicy::txtDiscount_Change);
    connect(cmdApplyAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdApplyAdvance_Click);
    connect(cmdCancelAdvance, &advCommandButton::Click, this, &frmSettingPolicy::cmdCancelAdvance_Click);
    connect(cmdCustomise, &advCommandButton::Click, this, &frmSettingPolicy::cmdCustomise_Click);
}

void frmSettingPolicy::enableAdvance(bool enabled)
{
    cmdApplyAdvance->setEnabled(enabled);
    cmdCancelAdvance->setEnabled(enabled);
}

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
        if (cmdAdvance->Caption() == QStringLiteral(" Advance\r\n       Mode")) {
            if (policy.UseDailyScheme()) {
                chkScheme(0).setChecked(true);
                optDaily(0).setEnabled(true);
                optDaily(1).setEnabled(true);
                grdDaily->setEnabled(true);
                const int type = policy.DailySchemeType();
                if (type == dsByHour || type == dsByPeriod) {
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
            showPercent();
            chkScheme(2).setChecked(discount);
            txtDiscount->setEnabled(discount);
            lblPercent->setEnabled(discount);
            fraChargeAdvance->raise();
            cmdAdvance->setCaption(QStringLiteral("   Simple\r\n       Mode"));
        } else if (cmdAdvance->Caption() == QStringLiteral("   Simple\r\n       Mode")) {
            fraCharge->raise();
            cmdAdvance->setCaption(QStringLiteral(" Advance\r\n       Mode"));
            rtnSetUsedSchemeIcons();
        }
    });
}

void frmSettingPolicy::chkScheme_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.chkScheme_Click(Index)"),
                 [&] {
                     rtnEndEdit(grdDaily);
                     enableAdvance(true);
                     const bool ticked = chkScheme(Index).isChecked();
                     if (Index == 0 && ticked) {
                         grdDaily->setEnabled(true);
                         grdDaily->Clear();
                         optDaily(0).setEnabled(true);
                         optDaily(1).setEnabled(true);
                         const int type = CurrentPolicy().DailySchemeType() == dsByPeriod ? 1 : 0;
                         m_settingDaily = true;
                         optDaily(type).setChecked(true);
                         m_settingDaily = false;
                         sizeDailyHelp();
                         type == 0 ? rtnBindingGridByHour() : rtnBindingGridByPeriod();
                     } else if (Index == 0) {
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

void frmSettingPolicy::cmdAbout_Click(int Index)
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdAbout_Click(Index)"),
                 [&] {
                     QFrame* shown = Index == 0 ? picDailyScheme : picWeeklyScheme;
                     QFrame* other = Index == 0 ? picWeeklyScheme : picDailyScheme;
                     FlexGrid* grid = Index == 0 ? grdDaily : grdWeekly;
                     (Index == 0 ? lblDailyScheme : lblWeeklyScheme)
                         ->setText(Index == 0 ? joined(kDailyHelp) : joined(kWeeklyHelp));
                     shown->move(shown->x(), grid->y());
                     shown->raise();
                     shown->setVisible(!shown->isVisible());
                     other->hide();
                 },
                 {Index});
}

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
        txtGrid->hide();
        cboGrid->hide();
        for (int type = 0; type <= 1; ++type) {
            if (!optDaily(type).isChecked())
                continue;
            // A save that ended early (a question answered No, a bad cell) stops here: nothing more is written and
            // the operator's cells stay. An unticked scheme was saved when it was unticked.
            if (chkScheme(0).isChecked()) {
                if (!(type == 0 ? rtnUpdateGridByHour() : rtnUpdateGridByPeriod()))
                    return;
                type == 0 ? rtnBindingGridByHour() : rtnBindingGridByPeriod();
            }
            if (!CurrentPolicy().SaveDailyChoice(chkScheme(0).isChecked(), type))
                return;
        }
        if (!rtnUpdateGridWeekly())
            return;
        rtnBindingGridWeekly();
        if (!rtnUpdateDiscount())
            return;
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

bool frmSettingPolicy::rtnUpdateDiscount()
{
    bool written = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateDiscount"), [&] {
        const std::optional<double> percent = Regional::current().parseNumber(txtDiscount->text());
        if (!percent) {
            invalidValue();
            return;
        }
        if (!CurrentPolicy().SaveDiscount(chkScheme(2).isChecked(), *percent))
            return;
        PendingChange = false;
        enableAdvance(false);
        written = true;
    });
    return written;
}

void frmSettingPolicy::cmdCancelAdvance_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cmdCancelAdvance_Click"), [&] {
        if (optDaily(0).isChecked())
            rtnBindingGridByHour();
        else if (optDaily(1).isChecked())
            rtnBindingGridByPeriod();
        rtnBindingGridWeekly();
        showPercent();
        cboGrid->hide();
        txtGrid->hide();
        PendingChange = false;
        enableAdvance(false);
    });
}

} // namespace marlbeck
