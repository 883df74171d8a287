#include "server/admin/frmSettingPassword.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "controls/advCommandButton.h"
#include "controls/advTapStrip.h"
#include "controls/ctlControlBox.h"
#include "platform/data/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FocusRule.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Picture.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/AddressBlock.h"
#include "server/foundation/PasswordHash.h"
#include "server/foundation/basEnhanceControl.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsDatabase.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 9750, FormHeight = 7920;
constexpr OleColor Back = 0x00DEE7EF, Strip = 0x0092592C;
const QString CustomLevel = QStringLiteral("Custom") + QChar(0x2026);

// The operators' columns as the data member returns them, box by box.
const char* const OperatorFields[10] = {"FullName", "UserName", "Password", "Telephone", "Street",
                                        "Area",     "City",     "Poscode",  "State",     "Country"};

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(StdFont(QStringLiteral("Arial"), 8.25, bold).toQFont());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(l, left, top, width, height);
    return l;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                   int width)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setBackColor(0x00CEDBDE);
    b->setHighlightColor(0x00808080);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25));
    b->setAlignment(2);
    placeTwips(b, left, top, width, 285);
    return b;
}

BoundTextBox* box(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* b = new BoundTextBox(parent);
    b->setObjectName(name);
    placeTwips(b, left, top, width, 285);
    return b;
}

// The eleven pictures of the rights tree: six main menus, then one per group of sub-menus, drawn as small
// coloured badges with a mark of their own.
Picture badge(int n)
{
    static const QColor colours[6] = {QColor(44, 89, 146),  QColor(46, 125, 50), QColor(191, 110, 22),
                                      QColor(123, 31, 162), QColor(183, 28, 28), QColor(69, 90, 100)};
    const bool group = n > 6;
    const QColor colour = colours[(group ? n - 7 : n - 1) % 6];
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(group ? colour.lighter(150) : colour);
    if (group)
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    else
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    p.setPen(QPen(group ? colour.darker(160) : QColor(Qt::white), 1.5));
    switch ((group ? n - 7 : n - 1) % 6) {
    case 0:
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(8, 4.5), QPointF(12, 8)}));
        break; // a roof
    case 1:
        p.drawRect(QRectF(4.5, 5, 7, 5));
        break; // a screen
    case 2:
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break; // a coin
    case 3:
        p.drawEllipse(QRectF(6, 4, 4, 4));
        p.drawLine(QPointF(4.5, 12), QPointF(11.5, 12));
        break; // a person
    case 4:
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(5 + 3 * i, 12), QPointF(5 + 3 * i, 10 - 2 * i));
        break;
    default:
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        p.drawPoint(QPointF(8, 8));
        break; // a gear
    }
    return Picture::fromImage(image);
}

// The picture of each node: the six main menus 1 to 6, the sub-menus of Workstation to Setting 7 to 11.
int pictureOf(int node)
{
    if (node <= 6)
        return node;
    const int top = SecurityRights::GroupTop(node);
    return top <= 1 ? 1 : top + 5; // Main Menu's sub-menus take its own picture: 11 pictures in all
}
} // namespace

frmSettingPassword::frmSettingPassword()
{
    setObjectName(QStringLiteral("frmSettingPassword"));
    setCaption(QStringLiteral("Password"));
    setBorderless(true);
    setBackColor(Back);
    setFont(StdFont(QStringLiteral("Arial"), 8.25));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    buildControls();
    connectHandlers();
}

frmSettingPassword::~frmSettingPassword() = default;

void frmSettingPassword::buildControls()
{
    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), Strip, 0, 0, 9795, 345);
    grdPassword = new FlexGrid(this);
    grdPassword->setObjectName(QStringLiteral("grdPassword"));
    grdPassword->setFixedCols(0);
    grdPassword->setSelectionMode(1);
    placeTwips(grdPassword, 0, 345, 9795, 4365);

    tbrPassword = new controls::advTapStrip(this);
    tbrPassword->setObjectName(QStringLiteral("tbrPassword"));
    tbrPassword->setTabCaption1(QStringLiteral("User"));
    tbrPassword->setTabCaption2(QStringLiteral("Security Level"));
    tbrPassword->setTabCaption3(QString());
    tbrPassword->setTabCaption4(QString());
    tbrPassword->setTabCaption5(QString());
    placeTwips(tbrPassword, 0, 4710, 9750, 3210);

    // In a row above the rights panel, which the levels tab opens under them.
    cmdNew = button(this, "cmdNew", QStringLiteral("&New"), 6000, 5160, 840);
    cmdEdit = button(this, "cmdEdit", QStringLiteral("E&dit"), 6900, 5160, 840);
    cmdEnter = button(this, "cmdEnter", QStringLiteral("En&ter"), 7800, 5160, 840);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), 8700, 5160, 840);
    for (auto* b : {cmdEnter, cmdCancel}) {
        b->setPlaySound(false);
        b->setEnabled(false);
    }

    auto frame = [this](const char* name, const QString& watermark) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #efe7de; }").arg(QString::fromLatin1(name)));
        placeTwips(f, 120, 5100, 5700, 2700);
        auto* mark = label(f, QStringLiteral("lblWatermark"), watermark, 2100, 2160, 3500, 500, true);
        mark->setFont(StdFont(QStringLiteral("Arial"), 20, true).toQFont());
        mark->setStyleSheet(QStringLiteral("color: #d6cec6;"));
        mark->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        return f;
    };
    fraPassword = frame("fraPassword", QStringLiteral("PASSWORD"));
    fraSecurityLevel = frame("fraSecurityLevel", QStringLiteral("LEVEL"));

    const char* captions[6] = {
        "Full Name :", "User :", "Password :", "Security Level :", "Telephone :", "Address : (Optional)  "};
    for (int i = 0; i < 6; ++i) {
        label(fraPassword, QStringLiteral("lblPassword_%1").arg(i), QString::fromLatin1(captions[i]), 120,
              120 + 360 * i, 1700, 285, i == 1 || i == 2);
        lblData[size_t(i)] = label(fraPassword, QStringLiteral("lblData_%1").arg(i), QString(), 1860, 120 + 360 * i,
                                   i == 5 ? 5200 : 3600, i == 5 ? 900 : 285);
    }
    for (int i = 0; i < 10; ++i)
        txtPassword[size_t(i)] = box(fraPassword, QStringLiteral("txtPassword_%1").arg(i), 1860, 0, 3600);
    for (int i = 0; i < 4; ++i)
        placeTwips(txtPassword[size_t(i)], 1860, i < 3 ? 90 + 360 * i : 90 + 360 * 4, 3600, 285);
    txtPassword[2]->setEchoMode(QLineEdit::Password);
    cboLevel = new BoundCombo(fraPassword);
    cboLevel->setObjectName(QStringLiteral("cboLevel"));
    placeTwips(cboLevel, 1860, 90 + 360 * 3, 3600, 315);
    cmdShowAddress = button(fraPassword, "cmdShowAddress", QStringLiteral("Address..."), 1860, 90 + 360 * 5, 1200);

    ctlAddress = new controls::ctlControlBox(this);
    ctlAddress->setObjectName(QStringLiteral("ctlAddress"));
    ctlAddress->setBackColor(0x00C6BEB5);
    ctlAddress->setCloseBox(true);
    placeTwips(ctlAddress, 0, 0, 3600, 2700);
    label(ctlAddress, QStringLiteral("lblAddressTitle"), QStringLiteral("Address"), 120, 90, 2000, 285, true);
    const char* addressCaptions[6] = {"Street :", "Area :", "City :", "Poscode :", "State :", "Country :"};
    for (int i = 0; i < 6; ++i) {
        label(ctlAddress, QStringLiteral("lblAddress_%1").arg(i), QString::fromLatin1(addressCaptions[i]), 120,
              420 + 330 * i, 800, 285);
        txtPassword[size_t(4 + i)]->setParent(ctlAddress);
        placeTwips(txtPassword[size_t(4 + i)], 960, 390 + 330 * i, 2520, 285);
    }
    cmdOK = button(ctlAddress, "cmdOK", QStringLiteral("OK"), 2460, 2360, 1020);
    ctlAddress->hide();

    label(fraSecurityLevel, QStringLiteral("lblSecurity_0"), QStringLiteral("Security Level :"), 120, 120, 1500, 285);
    label(fraSecurityLevel, QStringLiteral("lblSecurity_1"), QStringLiteral("Description :"), 120, 480, 1500, 285);
    for (int i = 0; i < 2; ++i)
        lblLevel[size_t(i)] = label(fraSecurityLevel, QStringLiteral("lblLevel_%1").arg(i), QString(), 1620,
                                    120 + 360 * i, i == 0 ? 3600 : 4000, i == 0 ? 285 : 1200);
    for (int i = 0; i < 3; ++i)
        txtLevel[size_t(i)] =
            box(fraSecurityLevel, QStringLiteral("txtLevel_%1").arg(i), 1620, 90 + 360 * i, i == 0 ? 3600 : 4000);
    txtLevel[2]->hide();
    lblCustom = label(this, QStringLiteral("lblPassword_11"), QStringLiteral("Custom :"), 5100, 6150, 780, 285);
    lblCustom->hide();

    ctlLevel = new controls::ctlControlBox(this);
    ctlLevel->setObjectName(QStringLiteral("ctlLevel"));
    ctlLevel->setBackColor(0x00C6BEB5);
    ctlLevel->setCloseBox(true);
    lblTreeView = label(ctlLevel, QStringLiteral("lblTreeView"), QStringLiteral("Custom..."), 120, 90, 2000, 285, true);
    cmdApply = button(ctlLevel, "cmdApply", QStringLiteral("Apply"), 2400, 3480, 1000);
    tvAccess = new TreeView(ctlLevel);
    tvAccess->setObjectName(QStringLiteral("tvAccess"));
    tvAccess->setCheckboxes(true);
    // Indented a little less than a tree's default, so that the longest node text, "MainMenu (Not Included)", shows
    // whole in the narrow panel of the levels tab.
    tvAccess->setIndentation(180);
    imlPassword = new ImageList(this);
    imlPassword->setObjectName(QStringLiteral("imlPassword"));
    for (int n = 1; n <= 11; ++n)
        imlPassword->Add(badge(n));
    rtnShrinkCustomTreeView(false);

    mnuPassword = new QMenu(QStringLiteral("Password"), this);
    mnuPassword->setObjectName(QStringLiteral("mnuPassword"));
    mnuDelete = mnuPassword->addAction(QStringLiteral("&Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));

    fraPassword->installEventFilter(this);
    cboLevel->installEventFilter(this);
}

void frmSettingPassword::connectHandlers()
{
    using controls::advCommandButton;
    connect(cmdNew, &advCommandButton::Click, this, &frmSettingPassword::cmdNew_Click);
    connect(cmdEdit, &advCommandButton::Click, this, &frmSettingPassword::cmdEdit_Click);
    connect(cmdEnter, &advCommandButton::Click, this, &frmSettingPassword::cmdEnter_Click);
    connect(cmdCancel, &advCommandButton::Click, this, &frmSettingPassword::cmdCancel_Click);
    connect(cmdShowAddress, &advCommandButton::Click, this, &frmSettingPassword::cmdShowAddress_Click);
    connect(cmdOK, &advCommandButton::Click, this, &frmSettingPassword::cmdOK_Click);
    connect(ctlAddress, &controls::ctlControlBox::CloseBox, this, [this] {
        common::trap(QStringLiteral("frmSettingPassword.ctlAddress_CloseBox"), [&] { ctlAddress->hide(); });
    });
    connect(ctlLevel, &controls::ctlControlBox::CloseBox, this, [this] {
        common::trap(QStringLiteral("frmSettingPassword.ctlLevel_CloseBox"), [&] { ctlLevel->hide(); });
    });
    connect(tbrPassword, &controls::advTapStrip::Click, this, &frmSettingPassword::tbrPassword_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmSettingPassword::mnuDelete_Click);
    connect(tvAccess, &TreeView::NodeCheck, this, &frmSettingPassword::tvAccess_NodeCheck);
    connect(cboLevel, &QComboBox::currentTextChanged, this, &frmSettingPassword::cboLevel_Change);

    DataGridFamily family;
    family.window = QStringLiteral("frmSettingPassword");
    family.grid = QStringLiteral("grdPassword");
    family.source = [this] { return CoreCLS.get(); };
    family.menu = mnuPassword;
    family.menuAllowed = [this] { return !currentName().isEmpty(); };
    family.dblClick = [this] { cmdEdit_Click(); };
    family.deleteKey = [this] { mnuDelete_Click(); };
    family.positioned = [this] { rtnShowOnLabel(); };
    family.discarded = [this] { rtnEditMode(false); };
    family.gotFocusAlwaysCancels = true;
    family.headerSelected = [this] { setFocus(); };
    m_grid = new DataWindowGrid(*grdPassword, std::move(family), this);
}

qint32 frmSettingPassword::tab() const
{
    return m_tab;
}

bool frmSettingPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cboLevel)
            cboLevel_MouseDown();
        else if (watched == fraPassword)
            fraPassword_Click();
    }
    return Form::eventFilter(watched, event);
}

void frmSettingPassword::Form_Load()
{
    common::trap(QStringLiteral("frmSettingPassword.Form_Load"), [&] {
        RecordEditing().clear();
        CoreCLS = std::make_unique<clsDatabase>();
        LevelTypeCLS = std::make_unique<clsDatabase>();
        MenuState().setChildMenuSelected(UserTab);
        m_tab = UserTab;
        rtnAddNode();
        rtnBindingGrid();
        rtnBindingControls();
        rtnShowOnLabel();
        fraPassword->show();
        fraPassword->raise();
        fraSecurityLevel->hide();
        rtnEditMode(false);
        selectRow(1);
    });
}

void frmSettingPassword::Form_Unload(int& cancel)
{
    common::trap(QStringLiteral("frmSettingPassword.Form_Unload(Cancel)"),
                 [&] {
                     if (RecordEditing().pending() && CoreCLS)
                         CoreCLS->Cancel();
                     RecordEditing().clear();
                     grdPassword->setDataSource(nullptr);
                     for (auto* b : txtPassword)
                         b->bind(nullptr, QString(), QString());
                     for (auto* b : txtLevel)
                         b->bind(nullptr, QString(), QString());
                     cboLevel->bind(nullptr, QString(), QString());
                     cboLevel->setRowSource(nullptr, QString(), QString(), QString());
                     CoreCLS.reset();
                     LevelTypeCLS.reset();
                 },
                 {cancel});
}

void frmSettingPassword::selectRow(qint16 row)
{
    m_grid->SelectRow(row);
    rtnShowOnLabel();
}

void frmSettingPassword::tbrPassword_Click(int Button)
{
    common::trap(QStringLiteral("frmSettingPassword.tbrPassword_Click(Button)"), [&] {
        if (Button != 0 && Button != 1)
            return;
        // The pending record goes with the old data source, without a word.
        if (CoreCLS)
            CoreCLS->Cancel();
        RecordEditing().clear();
        for (auto* b : txtPassword)
            b->bind(nullptr, QString(), QString());
        for (auto* b : txtLevel)
            b->bind(nullptr, QString(), QString());
        cboLevel->bind(nullptr, QString(), QString());
        grdPassword->setDataSource(nullptr);
        CoreCLS = std::make_unique<clsDatabase>();
        rtnEditMode(false);
        ctlAddress->hide();
        if (Button == 0) {
            fraPassword->show();
            fraSecurityLevel->hide();
            MenuState().setChildMenuSelected(UserTab);
            m_tab = UserTab;
        } else {
            fraPassword->hide();
            fraSecurityLevel->show();
            MenuState().setChildMenuSelected(LevelTab);
            m_tab = LevelTab;
        }
        rtnBindingGrid();
        rtnBindingControls();
        selectRow(1);
        rtnEditMode(false);
    });
}

void frmSettingPassword::rtnBindingGrid()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnBindingGrid"), [&] {
        if (!CoreCLS)
            return;
        if (tab() == UserTab) {
            cboLevel->setRowSource(nullptr, QString(), QString(), QString());
            LevelTypeCLS = std::make_unique<clsDatabase>();
            // The level box reads its list from the new source: a save or a delete that fills the grid again
            // leaves it listing the levels, with the current operator's level shown.
            cboLevel->setRowSource(LevelTypeCLS.get(), QStringLiteral("SecurityLevelType"), QStringLiteral("Level"),
                                   QStringLiteral("LevelID"));
            grdPassword->setDataMember(QStringLiteral("Password"));
            grdPassword->setDataSource(CoreCLS.get());
            DbHelper().CStrSecurityLevel(*grdPassword);
            // The stored passwords are hashes: the grid shows none of them.
            grdPassword->setRedraw(false);
            for (int row = 1; row < grdPassword->Rows(); ++row)
                grdPassword->setTextMatrix(row, 3, QString());
            grdPassword->setRedraw(true);
        } else if (tab() == LevelTab) {
            grdPassword->setDataMember(QStringLiteral("SecurityLevel"));
            grdPassword->setDataSource(CoreCLS.get());
        }
        rtnSetGridEffect();
    });
}

void frmSettingPassword::rtnSetGridEffect()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnSetGridEffect"), [&] {
        if (tab() == UserTab)
            basEnhanceControl::StyleGrid(*grdPassword, {0, 3800, 2000, 2000, 2000, 0});
        else if (tab() == LevelTab)
            basEnhanceControl::StyleGrid(*grdPassword, {0, 2000, 8000, 0});
    });
}

void frmSettingPassword::rtnBindingControls()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnBindingControls"), [&] {
        if (tab() == UserTab) {
            for (int i = 0; i < 10; ++i)
                if (i != 2) // the password box is never bound: it would show the stored hash
                    txtPassword[size_t(i)]->bind(CoreCLS.get(), QStringLiteral("Password"),
                                                 QString::fromLatin1(OperatorFields[i]));
            cboLevel->bind(CoreCLS.get(), QStringLiteral("Password"), QStringLiteral("Security Level"));
            cboLevel->setRowSource(LevelTypeCLS.get(), QStringLiteral("SecurityLevelType"), QStringLiteral("Level"),
                                   QStringLiteral("LevelID"));
            ctlLevel->hide();
        } else if (tab() == LevelTab) {
            const char* fields[3] = {"Level", "Description", "SecurityString"};
            for (int i = 0; i < 3; ++i)
                txtLevel[size_t(i)]->bind(CoreCLS.get(), QStringLiteral("SecurityLevel"),
                                          QString::fromLatin1(fields[i]));
        }
    });
}

void frmSettingPassword::rtnShowOnLabel()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnShowOnLabel"), [&] {
        if (tab() == UserTab) {
            lblData[0]->setText(txtPassword[0]->text());
            lblData[1]->setText(txtPassword[1]->text());
            lblData[2]->setText(QString()); // never the password
            lblData[3]->setText(cboLevel->Text());
            lblData[4]->setText(txtPassword[3]->text());
            lblData[5]->setText(AddressBlock({txtPassword[4]->text(), txtPassword[5]->text(), txtPassword[7]->text(),
                                              txtPassword[6]->text(), txtPassword[8]->text(), txtPassword[9]->text()},
                                             AddressOrder::CityThenPoscode));
        } else if (tab() == LevelTab) {
            lblLevel[0]->setText(txtLevel[0]->text());
            lblLevel[1]->setText(txtLevel[1]->text());
        }
    });
}

void frmSettingPassword::rtnEditMode(bool bol)
{
    common::trap(QStringLiteral("frmSettingPassword.rtnEditMode(bol)"), [&] {
        if (bol)
            enableInTurn({cmdEnter, cmdCancel}, {cmdNew, cmdEdit});
        else
            enableInTurn({cmdNew, cmdEdit}, {cmdEnter, cmdCancel});
        if (!bol)
            ctlAddress->hide(); // its boxes edit the record: never outside edit mode
        if (tab() == UserTab) {
            cboLevel->setEnabled(bol);
            tvAccess->setEnabled(bol);
            for (int i = 0; i < 4; ++i)
                txtPassword[size_t(i)]->setVisible(bol);
            cboLevel->setVisible(bol);
            cmdShowAddress->setVisible(bol);
            for (auto* l : lblData)
                l->setVisible(!bol);
        } else if (tab() == LevelTab) {
            for (int i = 0; i < 2; ++i) {
                txtLevel[size_t(i)]->setVisible(bol);
                lblLevel[size_t(i)]->setVisible(!bol);
            }
            rtnShrinkCustomTreeView(bol);
        }
    });
}

QString frmSettingPassword::currentName() const
{
    if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
        return QString();
    if (tab() == UserTab)
        return lblData[0]->text();
    if (tab() == LevelTab)
        return lblLevel[0]->text();
    return QString();
}

bool frmSettingPassword::allowed(const QString& refusal, const QString& title)
{
    if (refusal.isEmpty())
        return true;
    MsgBox(refusal, Msg::Information, title);
    return false;
}

void frmSettingPassword::cmdNew_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdNew_Click"), [&] {
        if (!CoreCLS)
            return;
        CoreCLS->AddNew();
        RecordEditing().beginAdding();
        rtnEditMode(true);
        if (tab() == UserTab) {
            txtPassword[2]->clear();
            txtPassword[0]->setFocus();
        } else if (tab() == LevelTab) {
            rtnShrinkCustomTreeView(true);
            txtLevel[0]->setFocus();
        }
    });
}

void frmSettingPassword::cmdEdit_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdEdit_Click"), [&] {
        if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
            return;
        m_grid->FollowRow();
        RecordEditing().beginEditing();
        rtnEditMode(true);
        if (tab() == UserTab) {
            txtPassword[2]->clear(); // left empty, the stored password stays
            txtPassword[0]->setFocus();
        } else if (tab() == LevelTab) {
            rtnShrinkCustomTreeView(true);
            rtnPostSecurityString();
            txtLevel[0]->setFocus();
        }
    });
}

void frmSettingPassword::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdEnter_Click"), [&] {
        if (!CoreCLS)
            return;
        const qint16 row = qint16(grdPassword->Row());
        const bool adding = RecordEditing().AddingRecord();
        auto field = [this](const char* name) { return CoreCLS->Fields(Variant(QString::fromLatin1(name))).Value(); };
        auto connection = [] {
            auto c = std::make_shared<Connection>();
            c->Open(DatabaseConnectionString());
            return c;
        };
        if (tab() == UserTab) {
            if (txtPassword[0]->text().isEmpty()) {
                MsgBox(QStringLiteral("FullName cannot be blank !"), Msg::Information, QStringLiteral("Blank"));
                return;
            }
            const qint64 id = adding ? 0 : field("ID").toLong();
            const Variant level = field("Security Level");
            if (!allowed(OperatorAccess::read(connection())
                             .refuseSaveOperator(id, level.isNull() || level.isEmpty() ? 0 : level.toLong()),
                         QStringLiteral("Update")))
                return;
            const Variant stored = field("Password");
            CoreCLS->setFields(Variant(QStringLiteral("Password")),
                               Variant(PasswordToStore(adding, txtPassword[2]->text(),
                                                       stored.isNull() ? QString() : stored.toString())));
        } else if (tab() == LevelTab) {
            if (txtLevel[0]->text().isEmpty()) {
                MsgBox(QStringLiteral("You must enter a Name for the Security Level !"), Msg::Information,
                       QStringLiteral("Blank"));
                return;
            }
            rtnSaveSecurityString();
            const qint64 levelID = adding ? 0 : field("LevelID").toLong();
            if (!allowed(OperatorAccess::read(connection()).refuseSaveLevel(levelID, txtLevel[2]->text()),
                         QStringLiteral("Update")))
                return;
        }
        CoreCLS->Update();
        if (const qint32 failure = CoreCLS->LastDllError(); failure != 0) {
            // Every failed save keeps the record pending with its values; the general failure was already told.
            if (failure != ErrNo::GeneralFailure)
                MsgBox(QStringLiteral("Can not update database ! "), Msg::Information, QStringLiteral("Update"));
            return;
        }
        rtnEditMode(false);
        rtnBindingGrid();
        qint16 target = adding ? qint16(grdPassword->Rows() - 1) : row;
        selectRow(std::max<qint16>(target, 1));
        RecordEditing().clear();
        rtnShrinkCustomTreeView(false);
        ctlLevel->hide();
        common::SoundPlayer().PlaySound(common::SoundEnum::Enter);
    });
}

void frmSettingPassword::cmdCancel_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdCancel_Click"), [&] {
        const qint16 row = qint16(grdPassword->Row());
        if (CoreCLS)
            CoreCLS->Cancel();
        rtnEditMode(false);
        RecordEditing().clear();
        rtnShrinkCustomTreeView(false);
        ctlLevel->hide();
        common::SoundPlayer().PlaySound(common::SoundEnum::Cancel);
        // The source goes back to the highlighted row, and the labels show it.
        selectRow(std::max<qint16>(row, 1));
    });
}

void frmSettingPassword::mnuDelete_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.mnuDelete_Click"), [&] {
        if (!CoreCLS || grdPassword->Rows() <= grdPassword->FixedRows())
            return;
        const qint16 row = qint16(grdPassword->Row());
        // The record asked about is the highlighted one, with nothing else pending to be saved with it.
        RecordEditing().discardPending([this] { CoreCLS->Cancel(); });
        rtnEditMode(false);
        m_grid->FollowRow();
        rtnShowOnLabel();
        if (MsgBox(QStringLiteral("Are you sure to delete %1 ?").arg(currentName()), Msg::YesNo | Msg::Question,
                   QStringLiteral("Delete")) != Msg::Yes)
            return;
        auto c = std::make_shared<Connection>();
        c->Open(DatabaseConnectionString());
        const OperatorAccess access = OperatorAccess::read(c);
        const auto number = [this](const char* name) {
            return CoreCLS->Fields(Variant(QString::fromLatin1(name))).Value().toLong();
        };
        if (!allowed(tab() == UserTab ? access.refuseDeleteOperator(number("ID"))
                                      : access.refuseDeleteLevel(number("LevelID")),
                     QStringLiteral("Delete")))
            return;
        CoreCLS->Delete();
        CoreCLS->Update();
        if (CoreCLS->LastDllError() != 0)
            CoreCLS->Cancel();
        rtnBindingGrid();
        selectRow(std::max<qint16>(qint16(row - 1), 1));
    });
}

void frmSettingPassword::cmdShowAddress_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdShowAddress_Click"), [&] {
        if (ctlAddress->isHidden()) {
            const QPoint corner = cmdShowAddress->mapTo(this, QPoint(cmdShowAddress->width(), 0));
            // Kept inside the window.
            ctlAddress->move(std::max(0, corner.x() - ctlAddress->width()),
                             std::max(0, corner.y() - ctlAddress->height()));
        }
        ctlAddress->setVisible(ctlAddress->isHidden());
        if (ctlAddress->isVisible()) {
            ctlAddress->raise();
            txtPassword[0]->setFocus();
        }
    });
}

void frmSettingPassword::cmdOK_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.cmdOK_Click"), [&] { ctlAddress->hide(); });
}

void frmSettingPassword::rtnAddNode()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnAddNode"), [&] {
        tvAccess->Nodes().Clear();
        tvAccess->setImageList(imlPassword);
        static const char* const keys[6] = {"MainMenu", "Workstation", "POS", "Membership", "Report", "Setting"};
        static const char* const texts[6] = {
            "MainMenu (Not Included)", "Workstation", "Point Of Sales", "Membership", "Report", "Setting"};
        for (int n = 1; n <= 6; ++n)
            tvAccess->Nodes().Add(Variant(), TreeRelationship::Last, QString::fromLatin1(keys[n - 1]),
                                  QString::fromLatin1(texts[n - 1]), Variant(pictureOf(n)));
        for (int n = 7; n <= SecurityRights::NodeCount; ++n) {
            const int top = SecurityRights::GroupTop(n);
            tvAccess->Nodes().Add(Variant(QString::fromLatin1(keys[top - 1])), TreeRelationship::Child,
                                  QStringLiteral("Menu%1").arg(SecurityRights::Positions[size_t(n - 1)]),
                                  MenuTable()(n).Caption, Variant(pictureOf(n)));
        }
        for (int n = 1; n <= tvAccess->Nodes().Count(); ++n) {
            tvAccess->Nodes()(Variant(n))->setChecked(m_ticks.ticked(n));
            if (n <= 6)
                tvAccess->Nodes()(Variant(n))->setExpanded(true);
        }
    });
}

void frmSettingPassword::tvAccess_NodeCheck(Node* node)
{
    common::trap(QStringLiteral("frmSettingPassword.tvAccess_NodeCheck(Node)"), [&] {
        if (!node || m_syncing)
            return;
        m_ticks.check(node->Index(), node->Checked());
        m_syncing = true;
        for (int n = 1; n <= tvAccess->Nodes().Count() && n <= SecurityRights::NodeCount; ++n)
            tvAccess->Nodes()(Variant(n))->setChecked(m_ticks.ticked(n));
        m_syncing = false;
    });
}

void frmSettingPassword::rtnSaveSecurityString()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnSaveSecurityString"),
                 [&] { txtLevel[2]->setText(m_ticks.save(txtLevel[2]->text())); });
}

void frmSettingPassword::rtnPostSecurityString()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnPostSecurityString"), [&] {
        m_ticks.post(txtLevel[2]->text());
        for (int n = 1; n <= tvAccess->Nodes().Count() && n <= SecurityRights::NodeCount; ++n)
            tvAccess->Nodes()(Variant(n))->setChecked(m_ticks.ticked(n));
    });
}

void frmSettingPassword::rtnShrinkCustomTreeView(bool vData)
{
    common::trap(QStringLiteral("frmSettingPassword.rtnShrinkCustomTreeView(vData)"), [&] {
        if (vData) {
            placeTwips(tvAccess, -10, -10, 3000, 1500);
            placeTwips(ctlLevel, 5900, 6150, 3000, 1500);
            lblCustom->show();
            ctlLevel->show();
            ctlLevel->raise();
            tvAccess->raise();
            tvAccess->setEnabled(true);
        } else {
            lblCustom->hide();
            ctlLevel->hide();
            placeTwips(tvAccess, 90, 390, 3375, 3045);
            placeTwips(ctlLevel, 3000, 720, 3615, 3945);
        }
    });
}

void frmSettingPassword::cboLevel_Change()
{
    common::trap(QStringLiteral("frmSettingPassword.cboLevel_Change"), [&] {
        if (tab() == UserTab && cboLevel->Text() == CustomLevel) {
            placeTwips(tvAccess, 90, 390, 3375, 3045);
            placeTwips(ctlLevel, 3000, 720, 3615, 3945);
            ctlLevel->show();
            ctlLevel->raise();
        }
    });
}

void frmSettingPassword::cboLevel_MouseDown()
{
    common::trap(QStringLiteral("frmSettingPassword.cboLevel_MouseDown(Button,Shift,x,y)"), [&] { ctlLevel->hide(); });
}

void frmSettingPassword::fraPassword_Click()
{
    common::trap(QStringLiteral("frmSettingPassword.fraPassword_Click"), [&] { ctlLevel->hide(); });
}

} // namespace marlbeck
