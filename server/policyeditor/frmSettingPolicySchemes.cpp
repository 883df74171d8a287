// The advanced panel of the rate policy editor: the daily and weekly scheme grids with their in-place editors,
// the total discount, and Apply and Cancel of the panel.
#include "server/policyeditor/frmSettingPolicy.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Twips.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
#include "server/shell/ProgramForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

const QString kFollowing = QStringLiteral("Following Hours");
constexpr OleColor Green = 0x8000, Navy = 0x800000, Grey = 0x808080;
constexpr OleColor TitleColor = 0x92592C;
constexpr OleColor HelpColor = 0xB5BEC6, HelpText = 0x004000;
constexpr int GridLeft = 240, DailyTop = 720, WeeklyTop = 2850, GridWidth = 6225;

QString hourLabel(int row)
{
    switch (row) {
    case 1:
        return QStringLiteral("1st Hour");
    case 2:
        return QStringLiteral("2nd Hour");
    case 3:
        return QStringLiteral("3rd Hour");
    default:
        return row >= 4 && row <= 9 ? QString::number(row) + QStringLiteral("th Hour") : QString();
    }
}

std::optional<Currency> amount(const QString& text)
{
    return Regional::current().parseCurrency(text);
}

QString currencyForm(const QString& text)
{
    const auto a = amount(text);
    return a ? Regional::current().currencyText(*a) : text;
}

QString neutral()
{
    return QStringLiteral("+") + Regional::current().currencyText(Currency());
}

void invalidValue()
{
    MsgBox(QStringLiteral("Invalid Value."), Msg::OKOnly | Msg::Information, QStringLiteral("Invalid"));
}

// A cell the store would refuse or could not read as an amount: the operator is told, and nothing is written.
bool acceptableRate(const QString& text)
{
    if (text.contains(u'|')) {
        MsgBox(QStringLiteral("Invalid symbol use of  '|'"), Msg::OKOnly | Msg::Critical,
               QStringLiteral("Invalid Character"));
        return false;
    }
    if (!text.isEmpty() && !amount(text)) {
        invalidValue();
        return false;
    }
    return true;
}

bool acceptableAdjustment(const QString& text)
{
    if (text.contains(u'|') || !(text.contains(u'+') || text.contains(u'-')) || !amount(text.mid(1)))
        return acceptableRate(text.contains(u'|') ? text : QStringLiteral("x"));
    return true;
}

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

// ---- the grids ----

void frmSettingPolicy::rtnBindingGridByHour()
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridByHour"), [&] {
        if (!chkScheme(0).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdDaily;
        g->Clear();
        g->setRows(11);
        g->setCols(3);
        g->setFixedRows(1);
        g->setFixedCols(0);
        const int widths[] = {2000, 1200, 1200};
        const QString headers[] = {QStringLiteral("Hour"), QStringLiteral("Member"), QStringLiteral("Non-Member")};
        for (int c = 0; c < 3; ++c) {
            g->setColWidth(c, widths[c]);
            g->setTextMatrix(0, c, headers[c]);
        }
        g->setColAlignment(0, 2); // left, bottom
        for (int r = 1; r <= 9; ++r)
            g->setTextMatrix(r, 0, hourLabel(r));
        // Entries past the grid's ten rows are not shown.
        for (int r = 1; r <= 10; ++r) {
            const Variant member = policy.ChargeRate(r, scDailyByHour, mbMember);
            const Variant nonMember = policy.ChargeRate(r, scDailyByHour, mbNonMember);
            if (member.isEmpty() || nonMember.isEmpty())
                break;
            g->setTextMatrix(r, 1, displayText(member));
            g->setTextMatrix(r, 2, displayText(nonMember));
        }
        for (int r = 1; r <= 10; ++r)
            if (!amount(g->TextMatrix(r, 1))) {
                if (r >= 2)
                    g->setTextMatrix(r - 1, 0, kFollowing);
                break;
            }
        for (int r = fncFollowingHours() + 1; r <= 9; ++r)
            g->setTextMatrix(r, 0, QString());
        rtnSetGridColor(g);
    });
}

void frmSettingPolicy::rtnBindingGridByPeriod()
{
    grdDaily->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridByPeriod"), [&] {
        if (!chkScheme(0).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdDaily;
        g->Clear();
        g->setRows(10);
        g->setCols(4);
        g->setFixedRows(1);
        g->setFixedCols(0);
        const int widths[] = {1300, 1300, 1200, 1200};
        const QString headers[] = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Member"),
                                   QStringLiteral("Non-Member")};
        for (int c = 0; c < 4; ++c) {
            g->setColWidth(c, widths[c]);
            g->setTextMatrix(0, c, headers[c]);
        }
        g->setColAlignment(0, 1);
        g->setColAlignment(1, 1);
        for (int r = 1; r <= 9; ++r) {
            const Variant start = policy.PeriodStart(r);
            if (start.isNull())
                break;
            g->setTextMatrix(r, 0, displayText(start));
            g->setTextMatrix(r, 1, displayText(policy.PeriodEnd(r)));
            g->setTextMatrix(r, 2, displayText(policy.ChargeRate(r, scDailyByPeriod, mbMember)));
            g->setTextMatrix(r, 3, displayText(policy.ChargeRate(r, scDailyByPeriod, mbNonMember)));
        }
        rtnSetGridColor(g);
    });
    grdDaily->setRedraw(true);
}

void frmSettingPolicy::rtnBindingGridWeekly()
{
    grdWeekly->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnBindingGridWeekly"), [&] {
        if (!chkScheme(1).isChecked())
            return;
        clsPolicy& policy = CurrentPolicy();
        FlexGrid* g = grdWeekly;
        const QLocale locale;
        for (int d = 1; d <= 7; ++d) {
            g->setColAlignment(d, 2);
            g->setTextMatrix(0, d, locale.dayName(d, QLocale::LongFormat));
        }
        g->setColWidth(0, 1200);
        g->setColWidth(1, -1);
        g->setColWidth(2, -1);
        g->setTextMatrix(1, 0, QStringLiteral("Member"));
        g->setTextMatrix(2, 0, QStringLiteral("Non-Member"));
        for (int d = 1; d <= 7; ++d) {
            g->setTextMatrix(1, d, displayText(policy.ChargeRate(d, scWeekly, mbMember)));
            g->setTextMatrix(2, d, displayText(policy.ChargeRate(d, scWeekly, mbNonMember)));
        }
        rtnSetGridColor(g);
    });
    grdWeekly->setRedraw(true);
}

bool frmSettingPolicy::rtnUpdateGridByHour()
{
    bool completed = false;
    grdDaily->setRedraw(false);
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridByHour"), [&] {
        FlexGrid* g = grdDaily;
        if (fncCheckBlankColumnForDaily())
            return;
        if (fncFollowingHours() == 0) {
            if (MsgBox(QStringLiteral("You MUST have the Following Hours selection at the end of scheme, do you want "
                                      "to create a Following Hours selection?"),
                       Msg::YesNo | Msg::Question, kFollowing) != Msg::Yes)
                return;
            int first = 0;
            for (int r = 1; r <= 10 && !first; ++r)
                if (g->TextMatrix(r, 0).isEmpty())
                    first = r;
            if (!first)
                first = 0;
            int empty = 0;
            for (int r = 1; r <= 10; ++r)
                empty += g->TextMatrix(r, 0).isEmpty() ? 1 : 0;
            if (empty == 10 || !first)
                return;
            g->setTextMatrix(first, 0, kFollowing);
            if (first > 1) {
                g->setTextMatrix(first, 1, g->TextMatrix(first - 1, 1));
                g->setTextMatrix(first, 2, g->TextMatrix(first - 1, 2));
            }
        }
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 2; ++c)
                if (!acceptableRate(g->TextMatrix(r, c)))
                    return;
        QList<RatePair> hours;
        for (int r = 1; r <= 9; ++r)
            hours.append({g->TextMatrix(r, 1), g->TextMatrix(r, 2)});
        std::optional<RatePair> following;
        if (const int h = fncFollowingHours())
            following = RatePair{g->TextMatrix(h, 1), g->TextMatrix(h, 2)};
        if (!CurrentPolicy().SaveDailyByHour(chkScheme(0).isChecked(), hours, following))
            return;
        PendingChange = false;
        enableAdvance(false);
        completed = true;
    });
    grdDaily->setRedraw(true);
    return completed;
}

bool frmSettingPolicy::rtnUpdateGridByPeriod()
{
    bool completed = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridByPeriod"), [&] {
        FlexGrid* g = grdDaily;
        const auto complete = [&](int r) {
            for (int c = 0; c <= 3; ++c)
                if (g->TextMatrix(r, c).isEmpty())
                    return false;
            return true;
        };
        // Every row that will be written is checked before anything is.
        for (int r = 1; r <= 9; ++r) {
            if (!complete(r))
                continue;
            for (int c = 0; c <= 1; ++c)
                if (g->TextMatrix(r, c).contains(u'|') || !isDate(Variant(g->TextMatrix(r, c)))) {
                    MsgBox(QStringLiteral("The Time format are different with your Regional Setting Time Format"),
                           Msg::OKOnly | Msg::Information, QStringLiteral("Invalid Data"));
                    return;
                }
            for (int c = 2; c <= 3; ++c)
                if (!acceptableRate(g->TextMatrix(r, c)))
                    return;
        }
        QList<PeriodRates> periods;
        for (int r = 1; r <= 9; ++r)
            if (complete(r))
                periods.append(
                    {r, g->TextMatrix(r, 0), g->TextMatrix(r, 1), {g->TextMatrix(r, 2), g->TextMatrix(r, 3)}});
        if (!CurrentPolicy().SaveDailyByPeriod(chkScheme(0).isChecked(), periods))
            return;
        PendingChange = false;
        enableAdvance(false);
        completed = true;
    });
    return completed;
}

bool frmSettingPolicy::rtnUpdateGridWeekly()
{
    bool completed = false;
    common::trap(QStringLiteral("frmSettingPolicy.rtnUpdateGridWeekly"), [&] {
        FlexGrid* g = grdWeekly;
        if (!fncCheckBlankColumnForWeekly())
            for (int r = 1; r <= 2; ++r)
                for (int d = 1; d <= 7; ++d)
                    if (!acceptableAdjustment(g->TextMatrix(r, d)))
                        return;
        // A grid with an empty cell stores the flag alone.
        const bool blank = fncCheckBlankColumnForWeekly();
        QList<RatePair> days;
        if (!blank)
            for (int d = 1; d <= 7; ++d)
                days.append({g->TextMatrix(1, d), g->TextMatrix(2, d)});
        if (!CurrentPolicy().SaveWeekly(chkScheme(1).isChecked(), days))
            return;
        completed = true;
        if (blank)
            return;
        PendingChange = false;
        enableAdvance(false);
    });
    return completed;
}

void frmSettingPolicy::rtnSetGridColor(FlexGrid* grid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnSetGridColor(objMSHFlexgrid)"), [&] {
        const auto paint = [&](int r, int c, OleColor colour) {
            grid->setRow(r);
            grid->setCol(c);
            grid->setCellForeColor(colour);
        };
        if (grid == grdWeekly) {
            for (int d = 1; d <= 7; ++d)
                for (int r = 1; r <= 2; ++r) {
                    const QString t = grid->TextMatrix(r, d);
                    if (t.startsWith(u'+'))
                        paint(r, d, Green);
                    else if (t.startsWith(u'-'))
                        paint(r, d, Navy);
                }
            return;
        }
        const int first = optDaily(0).isChecked() ? 1 : optDaily(1).isChecked() ? 2 : 0;
        if (!first)
            return;
        clsPolicy& policy = CurrentPolicy();
        const auto normalMember = amount(displayText(policy.ChargeRate(1, scNormalRate, mbMember)));
        const auto normalNon = amount(displayText(policy.ChargeRate(1, scNormalRate, mbNonMember)));
        for (int r = 1; r <= 9; ++r)
            for (int c = first; c <= first + 1; ++c) {
                const auto rate = amount(grid->TextMatrix(r, c));
                const auto normal = c == first ? normalMember : normalNon;
                if (!rate)
                    continue; // an empty cell keeps its colour
                paint(r, c, *rate >= normal.value_or(Currency()) ? Green : Navy);
            }
    });
}

int frmSettingPolicy::fncFollowingHours()
{
    for (int r = 1; r <= 10 && r < grdDaily->Rows(); ++r)
        if (grdDaily->TextMatrix(r, 0) == kFollowing)
            return r;
    return 0;
}

bool frmSettingPolicy::fncCheckBlankColumnForDaily()
{
    const int above = grdDaily->Row() - 1;
    return above >= 0 && grdDaily->TextMatrix(above, 0).isEmpty();
}

bool frmSettingPolicy::fncCheckBlankColumnForWeekly()
{
    for (int r = 1; r <= 2; ++r)
        for (int d = 1; d <= 7; ++d)
            if (grdWeekly->TextMatrix(r, d).isEmpty())
                return true;
    return false;
}

// ---- in-place editing ----

void frmSettingPolicy::rtnStartEdit(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnStartEdit(objMSHFlexgrid)"), [&] {
        if (objMSHFlexgrid == grdWeekly) {
            strActiveGrid = QStringLiteral("grdWeekly");
            rtnGridEditText(grdWeekly);
            return;
        }
        strActiveGrid = QStringLiteral("grdDaily");
        const int row = grdDaily->Row(), col = grdDaily->Col();
        const auto list = [&](const QStringList& items) {
            cboGrid->clear();
            cboGrid->addItems(items);
            cboGrid->setCurrentIndex(cboGrid->findText(grdDaily->Text(), Qt::MatchExactly));
            rtnGridEditCombo(grdDaily);
        };
        if (optDaily(0).isChecked()) {
            if (col != 0)
                return rtnGridEditText(grdDaily);
            QStringList items;
            if (!hourLabel(row).isEmpty())
                items << hourLabel(row);
            list(items << kFollowing);
        } else if (optDaily(1).isChecked()) {
            if (col >= 2)
                return rtnGridEditText(grdDaily);
            QStringList hours;
            const Regional& r = Regional::current();
            for (int h = 0; h < 24; ++h)
                hours << r.longTime(Date::timeSerial(h, 0, 0));
            list(hours);
        }
    });
}

void frmSettingPolicy::rtnGridEditText(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnGridEditText(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        txtGrid->setGeometry(g->x() + twipsToPixels(g->CellLeft() + 50), g->y() + twipsToPixels(g->CellTop()),
                             twipsToPixels(g->CellWidth() - 50), twipsToPixels(g->CellHeight()));
        txtGrid->show();
        txtGrid->raise();
        txtGrid->setFocus();
        txtGrid->setText(g->Text());
        txtGrid->deselect();
        txtGrid->end(false);
        g->setCellForeColor(Grey);
        PendingChange = true;
        enableAdvance(true);
    });
}

void frmSettingPolicy::rtnGridEditCombo(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnGridEditCombo(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        cboGrid->move(g->x() + twipsToPixels(g->CellLeft()), g->y() + twipsToPixels(g->CellTop()));
        cboGrid->resize(twipsToPixels(g->CellWidth()), cboGrid->height());
        cboGrid->show();
        cboGrid->raise();
        cboGrid->setFocus();
        g->setCellForeColor(Grey);
        PendingChange = true;
        enableAdvance(true);
    });
}

void frmSettingPolicy::rtnEndEdit(FlexGrid* objMSHFlexgrid)
{
    common::trap(QStringLiteral("frmSettingPolicy.rtnEndEdit(objMSHFlexgrid)"), [&] {
        FlexGrid* g = objMSHFlexgrid;
        if (cboGrid->isVisible()) {
            grdDaily->setText(cboGrid->currentText());
            cboGrid->hide();
        } else if (txtGrid->isVisible()) {
            g->setText(txtGrid->text());
            txtGrid->hide();
        }
        const QString text = g->Text();
        const int row = g->Row(), col = g->Col();
        if (g == grdWeekly) {
            if (row < 1 || col < 1)
                return;
            QString t = text.isEmpty() ? neutral() : text;
            if (t.contains(u'+'))
                t = QStringLiteral("+") + currencyForm(t.mid(1));
            else if (t.contains(u'-'))
                t = QStringLiteral("-") + currencyForm(t.mid(1));
            else if (amount(t))
                t = QStringLiteral("+") + currencyForm(t);
            g->setText(t);
            return;
        }
        if (optDaily(0).isChecked()) {
            const int following = fncFollowingHours();
            if ((col == 1 || col == 2) && following && row <= following)
                g->setText(currencyForm(text.isEmpty() ? QStringLiteral("0") : text));
        } else if (optDaily(1).isChecked()) {
            if (text.isEmpty())
                return;
            if (col <= 1) {
                const bool looksLikeTime = text.contains(u':') || Regional::current().parseNumber(text.left(2)) ||
                                           Regional::current().parseNumber(text.mid(2, 2));
                if (looksLikeTime) {
                    const Variant v(text);
                    if (!isDate(v))
                        Error::raise(ErrNo::TypeMismatch); // the cell keeps what was typed
                    g->setText(Regional::current().longTime(v.toDate()));
                }
            } else {
                g->setText(currencyForm(text));
            }
        }
    });
}

void frmSettingPolicy::grdDaily_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmSettingPolicy.grdDaily_KeyPress(KeyAscii)"),
                 [&] {
                     const int row = grdDaily->Row(), col = grdDaily->Col();
                     if (optDaily(0).isChecked()) {
                         const int following = fncFollowingHours();
                         if (grdDaily->TextMatrix(row, 0).isEmpty() || (following && row > following))
                             return;
                         if (col == 1 || col == 2) {
                             KeyAscii = 0;
                             strActiveGrid = QStringLiteral("grdDaily");
                             rtnGridEditText(grdDaily);
                         }
                     } else if (optDaily(1).isChecked()) {
                         KeyAscii = 0;
                         strActiveGrid = QStringLiteral("grdDaily");
                         rtnGridEditText(grdDaily);
                     }
                 },
                 {KeyAscii});
}

void frmSettingPolicy::txtGrid_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmSettingPolicy.txtGrid_KeyDown(KeyCode,Shift)"),
                 [&] {
                     FlexGrid* g = activeGrid();
                     if (!g)
                         return;
                     if (KeyCode == 27) {
                         txtGrid->hide();
                         g->setFocus();
                     } else if (KeyCode == 13 || KeyCode == 40 || KeyCode == 38) {
                         g->setFocus();
                         rtnEndEdit(g); // ended here too when the focus could not move (the window inactive)
                         QCoreApplication::processEvents();
                         if (KeyCode == 40 && g->Row() < g->Rows() - 1)
                             g->setRow(g->Row() + 1);
                         else if (KeyCode == 38 && g->Row() > g->FixedRows())
                             g->setRow(g->Row() - 1);
                     }
                 },
                 {KeyCode, Shift});
}

void frmSettingPolicy::txtGrid_LostFocus()
{
    common::trap(QStringLiteral("frmSettingPolicy.txtGrid_LostFocus"), [&] {
        if (FlexGrid* g = activeGrid())
            rtnEndEdit(g);
    });
}

void frmSettingPolicy::cboGrid_Click()
{
    common::trap(QStringLiteral("frmSettingPolicy.cboGrid_Click"), [&] {
        grdDaily->setFocus();
        rtnEndEdit(grdDaily);
        if (!optDaily(0).isChecked())
            return;
        const int row = grdDaily->Row();
        if (fncCheckBlankColumnForDaily()) {
            MsgBox(QStringLiteral("You have skipped blank row(s), please key in the scheme orderly."),
                   Msg::OKOnly | Msg::Information, QStringLiteral("Blank row(s)"));
            return;
        }
        if (row >= 2)
            grdDaily->setTextMatrix(row - 1, 0, hourLabel(row - 1));
        if (grdDaily->TextMatrix(row, 0) == kFollowing)
            for (int r = row + 1; r <= grdDaily->Rows() - 2; ++r)
                for (int c = 0; c <= 2; ++c)
                    grdDaily->setTextMatrix(r, c, QString());
    });
}

void frmSettingPolicy::grdDaily_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmSettingPolicy.grdDaily_KeyDown(KeyCode,Shift)"),
                 [&] {
                     if (KeyCode != 46)
                         return;
                     if (MsgBox(QStringLiteral("Do you want to delete this row ?"), Msg::YesNo | Msg::Question,
                                QStringLiteral("Delete...")) != Msg::Yes)
                         return;
                     FlexGrid* g = grdDaily;
                     const int row = g->Row();
                     if (row == 0)
                         return;
                     if (optDaily(1).isChecked()) {
                         // A period stands on its own: its four cells are emptied. Like every row with an empty
                         // cell, the save leaves the period stored under that index.
                         for (int c = 0; c <= 3; ++c)
                             g->setTextMatrix(row, c, QString());
                     } else if (optDaily(0).isChecked() && row == 10) {
                         for (int c = 0; c <= 2; ++c)
                             g->setTextMatrix(row, c, QString());
                     } else if (optDaily(0).isChecked()) {
                         int last = 10;
                         for (int r = 1; r <= 10; ++r)
                             if (g->TextMatrix(r, 0).isEmpty()) {
                                 last = r - 1;
                                 break;
                             }
                         for (int r = row; r <= 9; ++r)
                             for (int c = 1; c <= 2; ++c)
                                 g->setTextMatrix(r, c, g->TextMatrix(r + 1, c));
                         if (last >= 1)
                             g->setTextMatrix(last, 0, QString());
                     }
                     g->setFocus();
                 },
                 {KeyCode, Shift});
}

} // namespace marlbeck
