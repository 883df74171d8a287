#include "server/membership/frmMembership.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/AddressBlock.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDatabase.h"
#include "server/foundation/clsOptions.h"
#include "server/membership/MemberRules.h"
#include "server/membership/frmMembershipProfile.h"
#include "server/membership/frmMembershipRenew.h"
#include "server/pos/frmSearch.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsCore.h"
#include "server/shell/frmContainer.h"

#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 9795, FormHeight = 7950;
constexpr OleColor Back = 0x00DEE7EF, Band = 0x00745B36, Panel = 0x00EFF7F7;
constexpr int StripTop = 5250, FrameLeft = 60, FrameTop = 360;

struct View {
    qint32 child;
    const char* member;
    const char* count;
    const char* watermark;
    bool search;
};
constexpr View kViews[] = {
    {411, "MemberAll", "TOTAL MEMBER : ", "MEMBER", true},
    {412, "MemberActive", "Active Member : ", "ACTIVE", false},
    {413, "MemberExpired", "Expired Member : ", "EXPIRED", false},
};

const View* viewOf(qint32 child)
{
    for (const View& v : kViews)
        if (v.child == child)
            return &v;
    return nullptr;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setAlignment(align);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    placeTwips(l, left, top, width, height);
    return l;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                   int width, int height = 285)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setBackColor(0x00CEDBDE);
    b->setHighlightColor(0x00808080);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    b->setAlignment(2);
    placeTwips(b, left, top, width, height);
    return b;
}

BoundTextBox* box(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* b = new BoundTextBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(b, left, top, width, 300);
    return b;
}

QLineEdit* barBox(QWidget* parent, const char* name, int left, int width)
{
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(true);
    b->setFrame(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    b->setStyleSheet(QStringLiteral("color: white; background: #365b74;"));
    placeTwips(b, left, 30, width, 225);
    return b;
}

QFrame* bar(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #365b74; }").arg(QLatin1String(name)));
    placeTwips(f, 0, 0, 9285, 285);
    return f;
}

// The magnifier over the Search button's left end.
class SearchGlass : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
            clicked();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(54, 91, 116), 2));
        const int d = std::min(width(), height()) - 6;
        p.drawEllipse(QRectF(2, 1, d, d));
        p.drawLine(QPointF(2 + d * 0.85, 1 + d * 0.85), QPointF(width() - 2, height() - 2));
    }
};

bool isEmptyCount(const Variant& count)
{
    return count.isEmpty() || count.isNull() || count.toLong() == 0;
}
} // namespace

frmMembership::frmMembership()
{
    setObjectName(QStringLiteral("frmMembership"));
    setCaption(QStringLiteral("Member"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildBars();
    buildPanel();
    buildAddress();
    buildMenu();
    connectHandlers();
    rtnEditMode(false);
}

frmMembership::~frmMembership() = default;

void frmMembership::buildBars()
{
    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Band, 0, 0, 0, 0);
    shpBorder->hide();
    fraMemberCount = bar(this, "fraMemberCount");
    lblMemberCount = label(fraMemberCount, QStringLiteral("lblMemberCount"), QStringLiteral("TOTAL MEMBER : "), 120, 30,
                           1600, 225, true);
    lblMemberCount->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    txtMemberCount = barBox(fraMemberCount, "txtMemberCount", 1750, 1200);

    fraSearchResult = bar(this, "fraSearchResult");
    fraSearchResult->hide();
    cmdShowAll = button(fraSearchResult, "cmdShowAll", QStringLiteral("Show All"), 90, 40, 855, 210);
    cmdShowAll->setBackColor(Band);
    cmdShowAll->setForeColor(0x00FFFFFF);
    lblMemberFound =
        label(fraSearchResult, QStringLiteral("lblMemberFound"), QStringLiteral("Member Found :"), 1350, 30, 1155, 225);
    lblMemberFound->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    txtRecordFound = barBox(fraSearchResult, "txtRecordFound", 2580, 735);

    grdMember = new FlexGrid(this);
    grdMember->setObjectName(QStringLiteral("grdMember"));
    grdMember->setFixedCols(0);
    grdMember->setSelectionMode(1);
    placeTwips(grdMember, 0, 330, 9795, 4605);
}

void frmMembership::buildPanel()
{
    tbrMember = new controls::advTapStrip(this);
    tbrMember->setObjectName(QStringLiteral("tbrMember"));
    tbrMember->setTabCaption1(QStringLiteral("All Member"));
    tbrMember->setTabCaption2(QStringLiteral("Active"));
    tbrMember->setTabCaption3(QStringLiteral("Expired"));
    placeTwips(tbrMember, 0, StripTop - 300, 9795, FormHeight - StripTop + 300);

    fraMember = new QFrame(tbrMember);
    fraMember->setObjectName(QStringLiteral("fraMember"));
    fraMember->setStyleSheet(QStringLiteral("QFrame#fraMember { background: #f7f7ef; }"));
    placeTwips(fraMember, FrameLeft, FrameTop + 300, 9675, 2220);

    lblBack = label(fraMember, QStringLiteral("lblBack"), QStringLiteral("MEMBER"), 6900, 1560, 2700, 600, true,
                    Qt::AlignRight | Qt::AlignVCenter);
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 24, true).toQFont());
    lblBack->setStyleSheet(QStringLiteral("color: #e2e2d8; background: transparent;"));

    const char* captions[] = {
        "Member ID :", "Name :", nullptr, "NRIC :", "Register Date :", "Expire Date :", "Address : (Optional)  "};
    const int left[] = {120, 120, 0, 120, 4080, 4080, 3630};
    const int top[] = {120, 480, 0, 840, 120, 480, 840};
    for (int i = 0; i < 7; ++i)
        if (captions[i])
            label(fraMember, QStringLiteral("lblMember_%1").arg(i), QString::fromLatin1(captions[i]), left[i], top[i],
                  i < 4 ? 1350 : 5430 - left[i], 300, i == 6, Qt::AlignRight | Qt::AlignVCenter);

    const int dataLeft[] = {1560, 1560, 1560, 5520, 5520, 5520};
    const int dataTop[] = {120, 480, 840, 120, 480, 840};
    const int dataWidth[] = {2400, 2400, 2400, 1500, 1500, 2475};
    for (int i = 0; i < 6; ++i) {
        lblData[i] =
            label(fraMember, QStringLiteral("lblData_%1").arg(i), QString(), dataLeft[i], dataTop[i], dataWidth[i],
                  i == 5 ? 800 : 300, true, i == 5 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
        lblData[i]->setTextFormat(Qt::PlainText);
    }
    lblData[5]->setWordWrap(true);

    txtMemberID = box(fraMember, "txtMemberID", 1560, 120, 2400);
    txtName = box(fraMember, "txtName", 1560, 480, 2400);
    // Narrower than the boxes above it: the address caption beside it starts at 3630.
    txtNRIC = box(fraMember, "txtNRIC", 1560, 840, 2040);
    txtRegDate = box(fraMember, "txtRegDate", 5520, 120, 1500);
    txtExpiredDate = box(fraMember, "txtExpiredDate", 5520, 480, 1500);
    for (BoundTextBox* b : {txtRegDate, txtExpiredDate})
        b->setDataFormat(QStringLiteral("Short Date"));
    for (int i = 0; i < 2; ++i) {
        cmdShowCalendar[i] = button(fraMember, i == 0 ? "cmdShowCalendar_0" : "cmdShowCalendar_1", QStringLiteral("6"),
                                    7035, i == 0 ? 120 : 480, 255, 300);
        cmdShowCalendar[i]->setFont(StdFont(QStringLiteral("Webdings"), 8.25));
        Calendar[i] = new MonthView(this);
        Calendar[i]->setObjectName(QStringLiteral("Calendar_%1").arg(i));
        Calendar[i]->resize(twipsToPixels(2670), twipsToPixels(2460));
        Calendar[i]->hide();
    }
    cmdShowAddress = button(fraMember, "cmdShowAddress", QStringLiteral("Address..."), 5520, 1410, 2235, 330);
    cmdShowAddress->setPlaySound(false);

    const int buttonTop = 1830;
    cmdNew = button(fraMember, "cmdNew", QStringLiteral("&New"), 120, buttonTop, 915);
    cmdRenew = button(fraMember, "cmdRenew", QStringLiteral("&Renew"), 1080, buttonTop, 915);
    cmdEdit = button(fraMember, "cmdEdit", QStringLiteral("&Edit"), 2040, buttonTop, 915);
    cmdEnter = button(fraMember, "cmdEnter", QStringLiteral("En&ter"), 3120, buttonTop, 915);
    cmdEnter->setPlaySound(false);
    cmdCancel = button(fraMember, "cmdCancel", QStringLiteral("&Cancel"), 4080, buttonTop, 915);
    cmdCancel->setPlaySound(false);
    cmdSearch = button(fraMember, "cmdSearch", QStringLiteral("    &Search..."), 5280, buttonTop, 1335);
    picSearch = new PictureBox(fraMember);
    picSearch->setObjectName(QStringLiteral("picSearch"));
    auto* glass = new SearchGlass(picSearch);
    glass->clicked = [this] { cmdSearch_Click(); };
    placeTwips(picSearch, 5370, buttonTop + 30, 285, 225);
    placeTwips(glass, 0, 0, 285, 225);

    txtFocus = new QLineEdit(tbrMember);
    txtFocus->setObjectName(QStringLiteral("txtFocus"));
    placeTwips(txtFocus, 9360, 30, 330, 255);
    txtFocus->lower();
}

void frmMembership::buildAddress()
{
    ctlAddress = new controls::ctlControlBox(this);
    ctlAddress->setObjectName(QStringLiteral("ctlAddress"));
    ctlAddress->setBackColor(0x00B5BEC6);
    ctlAddress->setCloseBox(true);
    ctlAddress->resize(twipsToPixels(4635), twipsToPixels(2835));
    ctlAddress->hide();
    label(ctlAddress, QStringLiteral("lblAddress"), QStringLiteral("Address"), 120, 60, 1500, 285, true);
    struct Row {
        const char* caption;
        BoundTextBox** box;
        const char* name;
        int width;
    };
    const Row rows[] = {{"Name :", &txtStreet, "txtStreet", 3390}, {"Area :", &txtArea, "txtArea", 3390},
                        {"City :", &txtCity, "txtCity", 3390},     {"Poscode :", &txtPoscode, "txtPoscode", 1230},
                        {"State :", &txtState, "txtState", 1785},  {"Country :", &txtCountry, "txtCountry", 1785}};
    int top = 420;
    for (const Row& r : rows) {
        label(ctlAddress, QStringLiteral("lbl%1").arg(QLatin1String(r.name + 3)), QString::fromLatin1(r.caption), 60,
              top, 1005, 300, false, Qt::AlignRight | Qt::AlignVCenter);
        *r.box = box(ctlAddress, r.name, 1125, top, r.width);
        top += 330;
    }
    cmdOK = button(ctlAddress, "cmdOK", QStringLiteral("OK"), 3600, 2430, 855);
}

void frmMembership::buildMenu()
{
    mnuMember = new QMenu(QStringLiteral("Member"), this);
    mnuMember->setObjectName(QStringLiteral("mnuMember"));
    mnuNew = mnuMember->addAction(QStringLiteral("&New"));
    mnuNew->setVisible(false);
    mnuEdit = mnuMember->addAction(QStringLiteral("E&dit"));
    mnuDelete = mnuMember->addAction(QStringLiteral("&Delete"));
    mnuMember->addSeparator();
    mnuProfile = mnuMember->addAction(QStringLiteral("&Profile..."));
    for (QAction* a : {mnuNew, mnuEdit, mnuDelete, mnuProfile})
        a->setObjectName(a == mnuNew      ? QStringLiteral("mnuNew")
                         : a == mnuEdit   ? QStringLiteral("mnuEdit")
                         : a == mnuDelete ? QStringLiteral("mnuDelete")
                                          : QStringLiteral("mnuProfile"));
}

void frmMembership::connectHandlers()
{
    using controls::advCommandButton;
    connect(cmdNew, &advCommandButton::Click, this, &frmMembership::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmMembership::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmMembership::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmMembership::cmdCancel_Click);
    connect(cmdRenew, &advCommandButton::Click, this, &frmMembership::cmdRenew_Click);
    connect(cmdSearch, &advCommandButton::Click, this, &frmMembership::cmdSearch_Click);
    connect(cmdShowAll, &advCommandButton::Click, this, &frmMembership::cmdShowAll_Click);
    connect(cmdShowAddress, &advCommandButton::Click, this, &frmMembership::cmdShowAddress_Click);
    connect(cmdOK, &advCommandButton::Click, this, [this] { ctlAddress->hide(); });
    connect(ctlAddress, &controls::ctlControlBox::CloseBox, this, [this] { ctlAddress->hide(); });
    connect(tbrMember, &controls::advTapStrip::Click, this, &frmMembership::tbrMember_Click);
    connect(mnuEdit, &QAction::triggered, this, [this] {
        common::trap(QStringLiteral("frmMembership.mnuEdit_Click"), [&] {
            rtnFollowHighlighted();
            cmdEdit_Click();
        });
    });
    connect(mnuDelete, &QAction::triggered, this, &frmMembership::mnuDelete_Click);
    connect(mnuProfile, &QAction::triggered, this, &frmMembership::mnuProfile_Click);

    const auto ctrlF = [this](int& KeyCode, int Shift) {
        if (KeyCode == 70 && Shift == 2)
            cmdSearch_Click();
    };
    connect(KeyEvents::of(cmdSearch), &KeyEvents::KeyDown, this, ctrlF);
    connect(KeyEvents::of(txtFocus), &KeyEvents::KeyDown, this, ctrlF);
    connect(KeyEvents::of(txtFocus), &KeyEvents::KeyPress, this, [](int& KeyAscii) { KeyAscii = 0; });

    for (BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet, txtArea, txtPoscode,
                            txtCity, txtState, txtCountry})
        connect(b, &BoundTextBox::GotFocus, this, [b] { basEnhanceControl::SelectAllText(b); });
    connect(txtRegDate, &BoundTextBox::LostFocus, this, [this] { rtnRewriteDate(txtRegDate); });
    connect(txtExpiredDate, &BoundTextBox::LostFocus, this, [this] { rtnRewriteDate(txtExpiredDate); });

    for (int i = 0; i < 2; ++i) {
        connect(cmdShowCalendar[i], &advCommandButton::Click, this, [this, i] { cmdShowCalendar_Click(i); });
        BoundTextBox* target = i == 0 ? txtRegDate : txtExpiredDate;
        connect(Calendar[i], &MonthView::DateClick, this,
                [target](const Date& d) { target->setText(Regional::current().shortDate(d)); });
        connect(Calendar[i], &MonthView::DateDblClick, this, [this, i, target](const Date& d) {
            target->setText(Regional::current().shortDate(d));
            target->setFocus();
            Calendar[i]->hide();
        });
        connect(Calendar[i], &MonthView::KeyPress, this, [this, i](int& KeyAscii) { Calendar_KeyPress(i, KeyAscii); });
        connect(Calendar[i], &MonthView::LostFocus, this, [this, i] { Calendar[i]->hide(); });
    }

    DataGridFamily family;
    family.window = QStringLiteral("frmMembership");
    family.grid = QStringLiteral("grdMember");
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuMember;
    family.menuAllowed = [this] { return !lblData[0]->text().isEmpty() && grdMember->Rows() > 1; };
    family.dblClick = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    family.searchKey = [this] { cmdSearch_Click(); };
    family.positioned = [this] { rtnShowOnLabel(); };
    family.discarded = [this] { rtnEditMode(false); };
    family.pendingKeyFocus = [this]() -> QWidget* { return txtMemberID->isVisible() ? txtMemberID : nullptr; };
    m_grid = new DataWindowGrid(*grdMember, std::move(family), this);
}

void frmMembership::Form_Load()
{
    common::trap(QStringLiteral("frmMembership.Form_Load"), [&] {
        RecordEditing().clear();
        const Date today = Clock::current().today();
        for (MonthView* c : Calendar)
            c->setValue(today);
        if (MenuState().MainMenuSelected() != 4)
            return;
        MenuState().setSubMenuSelected(41);
        m_view = MenuState().ChildMenuSelected();
        openView();
    });
}

void frmMembership::openView()
{
    // A hundred thousand members take the database most of a second: the hourglass shows meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const struct RestorePointer {
        ~RestorePointer() { QGuiApplication::restoreOverrideCursor(); }
    } restorePointer;
    grdMember->setDataSource(nullptr);
    CoreCLS = std::make_unique<clsDatabase>();
    rtnBindingGrid();
    rtnBindingControls();
    qint16 row = 1;
    m_grid->SelectRow(row);
    rtnShowOnLabel();
}

void frmMembership::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmMembership.Form_Unload(Cancel)"),
                 [&] {
                     if (frmMembershipProfile* card = forms::Loaded<frmMembershipProfile>())
                         card->Unload();
                     if (CoreCLS && RecordEditing().pending())
                         CoreCLS->Cancel();
                     grdMember->setDataSource(nullptr);
                     for (BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet,
                                             txtArea, txtPoscode, txtCity, txtState, txtCountry})
                         b->bind(nullptr, QString(), QString());
                     CoreCLS.reset();
                     RecordEditing().clear();
                     setMousePointer(Pointer::Default);
                 },
                 {cancel});
}

void frmMembership::Form_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmMembership.Form_KeyDown(KeyCode,Shift)"),
                 [&] {
                     if (RecordEditing().pending())
                         return;
                     if (KeyCode == 70 && Shift == 2)
                         cmdSearch_Click();
                 },
                 {KeyCode, Shift});
}

void frmMembership::tbrMember_Click(int Button)
{
    common::trap(QStringLiteral("frmMembership.tbrMember_Click(Button)"),
                 [&] {
                     if (Button < 0 || Button > 2)
                         return;
                     const View& v = kViews[Button];
                     RecordEditing().clear();
                     rtnEditMode(false);
                     cmdSearch->setVisible(v.search);
                     picSearch->setVisible(v.search);
                     fraMember->show();
                     lblBack->setText(QString::fromLatin1(v.watermark));
                     MenuState().setChildMenuSelected(v.child);
                     m_view = v.child;
                     openView();
                 },
                 {Button});
}

void frmMembership::rtnBindingGrid()
{
    common::trap(QStringLiteral("frmMembership.rtnBindingGrid"), [&] {
        if (!CoreCLS)
            return;
        const View* v = viewOf(m_view);
        if (v)
            lblMemberCount->setText(QString::fromLatin1(v->count));
        grdMember->setDataMember(v ? QString::fromLatin1(v->member) : QString());
        grdMember->setDataSource(CoreCLS.get());
        rtnSetGridEffect();
        txtMemberCount->setText(CoreCLS->RecordCount().toString());
        // Painting waits for the whole pass, and comes back however the pass ends.
        const Date today = Clock::current().today();
        grdMember->setRedraw(false);
        struct Resume {
            FlexGrid* grid;
            ~Resume() { grid->setRedraw(true); }
        } resume{grdMember};
        // The colour comes from the stored expiry date of the row's record, not from reading its shown text again.
        const RecordsetPtr rows = grdMember->boundRecordset();
        const int expiryField = rows ? rows->fieldIndex(QStringLiteral("Expired Date")) : -1;
        for (int row = 1; row < grdMember->Rows(); ++row) {
            grdMember->setRow(row);
            grdMember->setCol(4);
            const std::optional<OleColor> colour =
                expiryField >= 0 ? StoredExpiryColour(today, rows->valueAt(row - grdMember->FixedRows(), expiryField))
                                 : ExpiryColour(today, grdMember->TextMatrix(row, 4));
            if (!colour)
                Error::raise(ErrNo::TypeMismatch);
            grdMember->setCellForeColor(*colour);
        }
    });
}

void frmMembership::rtnSetGridEffect()
{
    common::trap(QStringLiteral("frmMembership.rtnSetGridEffect"), [&] {
        basEnhanceControl::StyleGrid(*grdMember, {1000, 2800, 1500, 1500, 1500, 1500, 1500, 2000});
    });
}

void frmMembership::rtnBindingControls()
{
    common::trap(QStringLiteral("frmMembership.rtnBindingControls"), [&] {
        const View* v = viewOf(m_view);
        const QString member = v ? QString::fromLatin1(v->member) : QString();
        const std::pair<BoundTextBox*, const char*> fields[] = {{txtMemberID, "Member ID"},
                                                                {txtName, "Name"},
                                                                {txtNRIC, "IC No"},
                                                                {txtRegDate, "Registered Date"},
                                                                {txtExpiredDate, "Expired Date"},
                                                                {txtStreet, "Street"},
                                                                {txtArea, "Area"},
                                                                {txtCity, "City"},
                                                                {txtPoscode, "Poscode"},
                                                                {txtState, "State"},
                                                                {txtCountry, "Country"}};
        for (const auto& [b, field] : fields)
            b->bind(CoreCLS.get(), member, QString::fromLatin1(field));
    });
}

void frmMembership::rtnShowOnLabel()
{
    common::trap(QStringLiteral("frmMembership.rtnShowOnLabel"), [&] {
        const BoundTextBox* boxes[] = {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate};
        for (int i = 0; i < 5; ++i)
            lblData[i]->setText(boxes[i]->text());
        lblData[5]->setText(AddressBlock({txtStreet->text(), txtArea->text(), txtPoscode->text(), txtCity->text(),
                                          txtState->text(), txtCountry->text()}));
    });
}

void frmMembership::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmMembership.rtnEditMode(bol)"),
                 [&] {
                     for (QWidget* w :
                          std::initializer_list<QWidget*>{txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate,
                                                          cmdShowAddress, cmdShowCalendar[0], cmdShowCalendar[1]})
                         w->setVisible(bol);
                     for (QLabel* l : lblData)
                         l->setVisible(!bol);
                     for (QWidget* w : std::initializer_list<QWidget*>{cmdNew, cmdRenew, cmdEdit})
                         w->setEnabled(!bol);
                     cmdEnter->setEnabled(bol);
                     cmdCancel->setEnabled(bol);
                     cmdEnter->setDefault(bol);
                     cmdEdit->setDefault(!bol);
                     if (!bol) {
                         ctlAddress->hide();
                         rtnCloseCalendar();
                     }
                 },
                 {bol});
}

void frmMembership::rtnFollowHighlighted()
{
    RecordEditing().discardPending([this] {
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
    });
    m_grid->FollowRow();
    rtnShowOnLabel();
}

void frmMembership::cmdNew_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdNew_Click"), [&] {
        if (!CoreCLS)
            return;
        CoreCLS->AddNew();
        const QString last = LastMemberID();
        // A last ID whose digits do not form a number proposes nothing; the record goes on being entered.
        QString proposal;
        common::trap(QStringLiteral("frmMembership.cmdNew_Click"), [&] { proposal = NextMemberID(last); });
        txtMemberID->setText(proposal);
        RecordEditing().beginAdding();
        rtnEditMode(true);
    });
}

void frmMembership::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdEdit_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount())) {
            cmdEdit->setEnabled(false);
            return;
        }
        RecordEditing().beginEditing();
        rtnEditMode(true);
        txtMemberID->setFocus();
    });
}

bool frmMembership::rtnCheckDates()
{
    for (BoundTextBox* b : {txtRegDate, txtExpiredDate})
        if (!b->text().trimmed().isEmpty() && !TypedDate(b->text())) {
            MsgBox(QStringLiteral("Invalid date format."), Msg::Exclamation, QStringLiteral("Invalid"));
            b->setFocus();
            return false;
        }
    return true;
}

qint16 frmMembership::rowOfMember(const QString& id) const
{
    for (int row = grdMember->FixedRows(); row < grdMember->Rows(); ++row)
        if (grdMember->TextMatrix(row, 0).compare(id, Qt::CaseInsensitive) == 0)
            return qint16(std::min(row, 32767));
    return 1;
}

void frmMembership::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdEnter_Click"), [&] {
        if (!CoreCLS)
            return;
        qint16 row = qint16(grdMember->Row());
        if (txtMemberID->text().isEmpty()) {
            MsgBox(QStringLiteral("Member ID cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
            return;
        }
        if (!rtnCheckDates())
            return;
        const Regional& locale = Regional::current();
        for (BoundTextBox* b : {txtRegDate, txtExpiredDate})
            if (const std::optional<Date> d = TypedDate(b->text()); d && b->text() != locale.shortDate(*d))
                b->setText(locale.shortDate(*d));
        const bool adding = RecordEditing().AddingRecord();
        if (adding) {
            const QString today = locale.shortDate(Clock::current().today());
            if (txtRegDate->text().isEmpty())
                txtRegDate->setText(today);
            if (txtExpiredDate->text().isEmpty())
                txtExpiredDate->setText(today);
        }
        const QString id = txtMemberID->text();
        const QString registered = txtRegDate->text();
        // The card shows the member stored here, which the view rebound below may not hold (the Expired view, a
        // search for another member).
        QStringList registeredMember;

        // A new member is stored with its joining fee and its ID as the last one, all in one change.
        qint32 failure = 0;
        if (adding) {
            failure = RegisterNewMember(*CoreCLS, id, TypedDate(registered).value_or(Clock::current().today()));
        } else {
            CoreCLS->Update();
            failure = CoreCLS->LastDllError();
        }
        if (failure != 0) {
            // Every refused save keeps the record being entered; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        if (adding)
            registeredMember = rtnMemberTexts();
        rtnEditMode(false);
        rtnBindingGrid();
        if (adding)
            row = rowOfMember(id);
        m_grid->SelectRow(row);
        rtnShowOnLabel();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
        RecordEditing().clear();
        if (adding)
            rtnShowMemberProfile(registeredMember);
    });
}

void frmMembership::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdCancel_Click"), [&] {
        qint16 row = qint16(grdMember->Row());
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
        RecordEditing().clear();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        // The data source and the panel go back to the highlighted member together.
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmMembership.mnuDelete_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount()))
            return;
        qint16 row = qint16(grdMember->Row());
        rtnFollowHighlighted();
        if (MsgBox(QStringLiteral("Are you sure to delete %1 ?").arg(lblData[0]->text()), Msg::YesNo | Msg::Question,
                   QStringLiteral("Delete")) != Msg::Yes)
            return;
        CoreCLS->Delete();
        CoreCLS->Update();
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::cmdRenew_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdRenew_Click"), [&] {
        if (!CoreCLS || isEmptyCount(CoreCLS->RecordCount()))
            return;
        rtnFollowHighlighted();
        if (txtMemberID->text().isEmpty())
            return;
        qint16 row = qint16(grdMember->Row());
        forms::Fresh<frmMembershipRenew>().Show(ShowStyle::Modal, this);
        // The grid and the panel show the expiry as it is stored now, on the same row.
        if (!CoreCLS)
            return;
        rtnBindingGrid();
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::mnuProfile_Click()
{
    common::trap(QStringLiteral("frmMembership.mnuProfile_Click"), [&] {
        rtnFollowHighlighted();
        rtnShowOnProfile();
        frmMembershipProfile& card = forms::frmMembershipProfile();
        card.Show(ShowStyle::Modeless, &forms::frmContainer());
        card.lblPrice->hide();
    });
}

void frmMembership::rtnShowOnProfile()
{
    common::trap(QStringLiteral("frmMembership.rtnShowOnProfile"), [&] {
        frmMembershipProfile& card = forms::Fresh<frmMembershipProfile>();
        card.lblAction->setText(txtName->text());
        card.fill(*this);
    });
}

void frmMembership::rtnShowMemberProfile()
{
    rtnShowMemberProfile(rtnMemberTexts());
}

void frmMembership::rtnShowMemberProfile(const QStringList& member)
{
    common::trap(QStringLiteral("frmMembership.rtnShowMemberProfile"), [&] {
        frmMembershipProfile& card = forms::Fresh<frmMembershipProfile>();
        card.lblPrice->setText(Regional::current().currencyText(AppOptions().MBSNewMemberFee()));
        card.lblPrice->show();
        card.fill(member);
        // The panel's address block is the card's only while the panel shows that member.
        if (lblData[0]->text() == card.lblData[0]->text())
            lblData[5]->setText(card.lblData[5]->text());
        card.Show(ShowStyle::Modal, this);
    });
}

QStringList frmMembership::rtnMemberTexts() const
{
    QStringList texts;
    for (const BoundTextBox* b : {txtMemberID, txtName, txtNRIC, txtRegDate, txtExpiredDate, txtStreet, txtArea,
                                  txtPoscode, txtCity, txtState, txtCountry})
        texts << b->text();
    return texts;
}

void frmMembership::cmdSearch_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdSearch_Click"), [&] {
        if (CoreCLS)
            forms::frmSearch().Open(*this, QStringLiteral(" Membership"));
    });
}

QWidget& frmMembership::searchResultBar()
{
    return *fraSearchResult;
}

QWidget* frmMembership::countBar()
{
    return fraMemberCount;
}

QWidget& frmMembership::searchFocus()
{
    return *txtFocus;
}

void frmMembership::rtnSearchApplied()
{
    common::trap(QStringLiteral("frmMembership.rtnSearchApplied"), [&] {
        RecordEditing().discardPending([this] {
            if (CoreCLS)
                CoreCLS->Cancel();
        });
        rtnEditMode(false);
        qint16 row = 1;
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::cmdShowAll_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdShowAll_Click"), [&] {
        tbrMember_Click(0);
        fraSearchResult->hide();
        fraMemberCount->show();
        qint16 row = 1;
        m_grid->SelectRow(row);
        rtnShowOnLabel();
    });
}

void frmMembership::cmdShowCalendar_Click(int Index)
{
    common::trap(QStringLiteral("frmMembership.cmdShowCalendar_Click(Index)"),
                 [&] {
                     common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
                     MonthView* c = Calendar[Index];
                     MonthView* other = Calendar[1 - Index];
                     other->hide();
                     if (c->isVisible()) {
                         c->hide();
                         return;
                     }
                     c->ShowBy(Index == 0 ? txtRegDate : txtExpiredDate, MonthViewPlace::Above);
                 },
                 {Index});
}

void frmMembership::Calendar_KeyPress(int Index, int& KeyAscii)
{
    common::trap(QStringLiteral("frmMembership.Calendar_KeyPress(Index,KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         rtnCloseCalendar();
                         BoundTextBox* target = Index == 0 ? txtRegDate : txtExpiredDate;
                         target->setText(Regional::current().shortDate(Calendar[Index]->Value()));
                         target->setFocus();
                     } else if (KeyAscii == 27) {
                         rtnCloseCalendar();
                     }
                 },
                 {Index, KeyAscii});
}

void frmMembership::rtnCloseCalendar()
{
    for (MonthView* c : Calendar)
        c->hide();
}

void frmMembership::rtnRewriteDate(BoundTextBox* b)
{
    common::trap(QStringLiteral("frmMembership.%1_LostFocus").arg(b->objectName()), [&] {
        // Text that is no date stays as typed; Enter says so before anything is stored.
        if (const std::optional<Date> d = TypedDate(b->text())) {
            const QString text = Regional::current().shortDate(*d);
            if (text != b->text())
                b->setText(text);
        }
    });
}

void frmMembership::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmMembership.cmdShowAddress_Click"), [&] {
        common::SoundPlayer().PlaySound(common::SoundEnum::Combo);
        if (ctlAddress->isVisible()) {
            ctlAddress->hide();
            return;
        }
        // Above the button: its bottom 5 twips below the button's top, its right edge 50 twips left of the button's.
        const QPoint at = cmdShowAddress->mapTo(this, QPoint(0, 0));
        ctlAddress->move(at.x() + cmdShowAddress->width() - ctlAddress->width() - twipsToPixels(50),
                         at.y() - ctlAddress->height() + twipsToPixels(5));
        ctlAddress->show();
        ctlAddress->raise();
        txtStreet->setFocus();
    });
}

} // namespace marlbeck
