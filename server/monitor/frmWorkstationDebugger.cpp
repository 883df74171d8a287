/*
 * Builds a borderless window around a tree that shows the workstation records as text. Loading the
 * form fills the tree through BindingData, which hands the records one by one to addRecord;
 * Refresh empties the tree and takes the same path again. The nodes hold text made at that moment,
 * so a later change in a record shows only after a refresh. Children find their parent by its
 * string key, so a record, its bill folder and each bill line must be added before what hangs
 * below them.
 */
#include "server/monitor/frmWorkstationDebugger.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/GlyphButton.h"

#include <QLabel>
#include <QPushButton>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {

// The sizes and places here are in twips; at 96 dpi, 15 twips make a pixel, so the form is 465 by
// 369 pixels.
constexpr int FormWidth = 6975, FormHeight = 5535;
constexpr OleColor WindowColor = RGB(247, 247, 239);
constexpr OleColor TitleColor = RGB(41, 92, 91);
constexpr OleColor PaleColor = RGB(198, 190, 181);
constexpr OleColor RefreshColor = RGB(222, 219, 206);

// Gives the colour in the #rrggbb form that style sheets take: TitleColor, RGB(41, 92, 91),
// becomes #295c5b.
QString colourName(OleColor c)
{
    return toQColor(c).name();
}

// A property node: its label followed directly by the value's own text.
void addProperty(TreeView& tree, const QString& parentKey, const char* label, const Variant& value)
{
    // A property is a leaf that nothing is added under, so it gets no key; only records, bill
    // folders and bill lines have one.
    tree.Nodes().Add(parentKey, TreeRelationship::Child, QString(), QString::fromLatin1(label) + value.toString());
}

} // namespace

frmWorkstationDebugger::frmWorkstationDebugger()
{
    setObjectName(QStringLiteral("frmWorkstationDebugger"));
    setCaption(QStringLiteral("Internal Debugger"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // Must follow the resize, as it freezes whatever size the form has at this point.
    setFixedSize(size());

    // The band is 7000 twips wide on a form of 6975, so it runs past the right edge and is cut off
    // there.
    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), TitleColor, 0, 0, 7000, 375);

    lblAction = new QLabel(QStringLiteral("Internal Debugger"), this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 30, 60, 6915, 300);
    // Without a border there is no system title bar, so the title label serves as the handle for
    // moving the window.
    dragBy(lblAction);

    // The thin strip under the title: a fade from the title's colour to the window's.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
                              .arg(colourName(TitleColor), colourName(WindowColor)));
    // Starts at 360, 15 twips above the lower edge of the title band at 375, so no line of window
    // colour shows between the two.
    placeTwips(Image2, -30, 360, 7000, 90);

    // The title label reaches 6945 twips across and so passes under this button at 6660; the
    // button is created later, which puts it on top where it gets the clicks.
    cmdExit = glyphButton(this, "cmdExit", QStringLiteral("r"), 8, PaleColor);
    cmdExit->setToolTipText(QStringLiteral("Close"));
    placeTwips(cmdExit, 6660, 90, 225, 225);

    tvDebug = new TreeView(this);
    tvDebug->setObjectName(QStringLiteral("tvDebug"));
    placeTwips(tvDebug, 90, 570, 6795, 4125);

    lblBack = new QLabel(QStringLiteral("DEBUGGER"), this);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setFont(StdFont(QStringLiteral("Arial"), 15.75, true).toQFont());
    lblBack->setStyleSheet(
        QStringLiteral("color: %1; background: %2;").arg(colourName(PaleColor), colourName(WindowColor)));
    placeTwips(lblBack, 4830, 4980, 1905, 405);

    cmdRefresh = new QPushButton(QStringLiteral("Re&fresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    cmdRefresh->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #8c8a80; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(colourName(RefreshColor), colourName(PaleColor)));
    placeTwips(cmdRefresh, 330, 5010, 1395, 315);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmWorkstationDebugger::cmdRefresh_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmWorkstationDebugger::cmdExit_Click);
}

frmWorkstationDebugger::~frmWorkstationDebugger() = default;

QString frmWorkstationDebugger::RecordKey(int pc)
{
    return QStringLiteral("PC:%1").arg(pc);
}

QString frmWorkstationDebugger::BillFolderKey(int pc)
{
    return QStringLiteral("Bill:%1").arg(pc);
}

QString frmWorkstationDebugger::LineKey(int pc, int line)
{
    return QStringLiteral("Line:%1:%2").arg(pc).arg(line);
}

// Needs no clearing, unlike the refresh: the tree comes empty from the constructor.
void frmWorkstationDebugger::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationDebugger.Form_Load"), [&] { BindingData(); });
}

void frmWorkstationDebugger::cmdRefresh_Click()
{
    common::trap(QStringLiteral("frmWorkstationDebugger.cmdRefresh_Click"), [&] {
        // Clearing has to come first, because BindingData only appends and would add keys such as
        // PC:1 a second time. Branches the operator had opened are lost with their nodes.
        tvDebug->Nodes().Clear();
        BindingData();
    });
}

void frmWorkstationDebugger::cmdExit_Click()
{
    common::trap(QStringLiteral("frmWorkstationDebugger.cmdExit_Click"), [&] { Unload(); });
}

void frmWorkstationDebugger::BindingData()
{
    common::trap(QStringLiteral("frmWorkstationDebugger.BindingData"), [&] {
        const clsPCs& records = PCs();
        const qint32 count = records.Count();
        // Records are numbered from 1. The keys are made from this position and not from the
        // record's own Index, which is merely shown as a property.
        for (qint32 i = 1; i <= count; ++i)
            addRecord(i, *records.Item(i));
    });
}

// Each value is read as its node is added, so the time used and the charge are those of the building.
void frmWorkstationDebugger::addRecord(int pc, const clsPC& record)
{
    TreeView& tree = *tvDebug;
    const QString key = RecordKey(pc);
    // With no relative node given, the record becomes a root after those already there, so the
    // roots stand in record order.
    tree.Nodes().Add(Variant(), TreeRelationship::Last, key, record.Caption());
    addProperty(tree, key, "ActivePC : ", record.ActivePC());
    addProperty(tree, key, "BillingCount : ", record.BillingCount());
    addProperty(tree, key, "EndTime : ", record.EndTime());
    addProperty(tree, key, "Index : ", record.Index());
    addProperty(tree, key, "MachineIP : ", record.MachineIP());
    addProperty(tree, key, "MachineName : ", record.MachineName());
    addProperty(tree, key, "MarkAsDamaged : ", record.MarkAsDamaged());
    addProperty(tree, key, "MemberCode : ", record.MemberCode());
    // Membership, like PayMethod and Status below, is an enumeration and is shown as its plain
    // number.
    addProperty(tree, key, "Membership : ", qint32(record.Membership()));
    addProperty(tree, key, "PayMethod : ", qint32(record.PayMethod()));
    addProperty(tree, key, "Policy : ", record.Policy());
    addProperty(tree, key, "PrepaidedCredit : ", record.PrepaidedCredit());
    const QString folder = BillFolderKey(pc);
    // Added here, the folder stands between PrepaidedCredit and StartTime; its lines are attached
    // by key further down, once the properties are complete.
    tree.Nodes().Add(key, TreeRelationship::Child, folder, QStringLiteral("PurchasedItem"));
    addProperty(tree, key, "StartTime : ", record.StartTime());
    addProperty(tree, key, "Status : ", qint32(record.Status()));
    addProperty(tree, key, "TotalHour : ", record.TotalHour());
    addProperty(tree, key, "TotalPurchased : ", record.TotalPurchased());
    addProperty(tree, key, "TotalTime : ", record.TotalTime());
    addProperty(tree, key, "TotalUsage : ", record.TotalUsage(record.Membership()));

    // Bill lines count from 1 too. With none the loop does not run and the folder stays without
    // children; two lines on PC 3 give Line:3:1 and Line:3:2 under Bill:3.
    const qint32 lines = record.BillingCount();
    for (qint32 j = 1; j <= lines; ++j) {
        const auto item = record.PurchasedItem(j);
        const QString line = LineKey(pc, j);
        tree.Nodes().Add(folder, TreeRelationship::Child, line, QString::number(j));
        addProperty(tree, line, "Key : ", item->Key());
        addProperty(tree, line, "Description : ", item->Description());
        addProperty(tree, line, "Code : ", item->Code());
        addProperty(tree, line, "CostPrice : ", item->CostPrice());
        addProperty(tree, line, "SellingPrice : ", item->SellingPrice());
        addProperty(tree, line, "Unit : ", item->Unit());
    }
}

} // namespace marlbeck
