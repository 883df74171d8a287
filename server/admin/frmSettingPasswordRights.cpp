/*
 * Keeps three forms of one level's rights in step: the string in txtLevelRights, the ticks in
 * m_ticks and the check marks of tvAccess. Data passes through m_ticks each way: posting reads the
 * string into it and then marks the nodes, a click is handed to it before the nodes are marked
 * again, and saving turns it back into a string. A node's number is its key into m_ticks, so the
 * order in which nodes are added matters. The pictures must be built before rtnAddNode hands them
 * to the tree.
 */
#include "server/admin/frmSettingPassword.h"

#include "common/Trap.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/BoundCombo.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Picture.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"

#include <QLabel>
#include <QPainter>

// The rights tree of the operators' window: its pictures, its nodes and ticks, the rights string of a level, and the
// panel that the level "Custom…" opens.
namespace marlbeck {

using namespace platform;

namespace {
// The last character is the single ellipsis U+2026; a level spelt with three full stops does not
// match in cboLevel_Change.
const QString CustomLevel = QStringLiteral("Custom") + QChar(0x2026);

// The eleven pictures of the rights tree: six main menus, then one per group of sub-menus, drawn as small
// coloured badges with a mark of their own.
Picture badge(int n)
{
    static const QColor colours[6] = {QColor(44, 89, 146),  QColor(46, 125, 50), QColor(191, 110, 22),
                                      QColor(123, 31, 162), QColor(183, 28, 28), QColor(69, 90, 100)};
    const bool group = n > 6;
    // Both ranges fold onto the same six colours and marks: 3 gives index 2, and 9 gives 9 - 7 = 2
    // as well, drawn as a lighter circle instead of a filled square.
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
        // Three bars on a common base at y 12, each taller than the one before: 2, 4 and 6 units
        // high.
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
    // A sub-menu under top node 2 gets 2 + 5 = 7 and one under top node 6 gets 11, so the result
    // stays within the pictures that buildRightsPictures adds.
    const int top = SecurityRights::GroupTop(node);
    return top <= 1 ? 1 : top + 5; // Main Menu's sub-menus take its own picture: 11 pictures in all
}
} // namespace

void frmSettingPassword::buildRightsPictures()
{
    imlPassword = new ImageList(this);
    imlPassword->setObjectName(QStringLiteral("imlPassword"));
    // Added in ascending order so that a picture's place in the list is the number pictureOf
    // returns.
    for (int n = 1; n <= 11; ++n)
        imlPassword->Add(badge(n));
}

void frmSettingPassword::rtnAddNode()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnAddNode"), [&] {
        tvAccess->Nodes().Clear();
        tvAccess->setImageList(imlPassword);
        static const char* const keys[6] = {"MainMenu", "Workstation", "POS", "Membership", "Report", "Setting"};
        static const char* const texts[6] = {
            "MainMenu (Not Included)", "Workstation", "Point Of Sales", "Membership", "Report", "Setting"};
        // The main menus come first: they must take numbers 1 to 6, and the sub-menus below find
        // their parent by its key, which has to exist by then.
        for (int n = 1; n <= 6; ++n)
            tvAccess->Nodes().Add(Variant(), TreeRelationship::Last, QString::fromLatin1(keys[n - 1]),
                                  QString::fromLatin1(texts[n - 1]), Variant(pictureOf(n)));
        // Continues the numbering from 7, so that n means the same entry in the tree, in MenuTable
        // and in m_ticks. Positions counts from 0, hence n - 1.
        for (int n = 7; n <= SecurityRights::NodeCount; ++n) {
            const int top = SecurityRights::GroupTop(n);
            tvAccess->Nodes().Add(Variant(QString::fromLatin1(keys[top - 1])), TreeRelationship::Child,
                                  QStringLiteral("Menu%1").arg(SecurityRights::Positions[size_t(n - 1)]),
                                  MenuTable()(n).Caption, Variant(pictureOf(n)));
        }
        // The new nodes take their marks from m_ticks, so rebuilding the tree loses no tick. Only
        // the main menus are expanded, as they alone have children.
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
        // m_syncing is set while the loop below writes the marks; a NodeCheck arriving then is
        // ignored instead of being taken for a click.
        if (!node || m_syncing)
            return;
        m_ticks.check(node->Index(), node->Checked());
        m_syncing = true;
        // One click may alter other ticks in m_ticks, so every node is marked again, not just the
        // one clicked. The double bound keeps n within both the tree and the rights, and an empty
        // tree is passed over.
        for (int n = 1; n <= tvAccess->Nodes().Count() && n <= SecurityRights::NodeCount; ++n)
            tvAccess->Nodes()(Variant(n))->setChecked(m_ticks.ticked(n));
        m_syncing = false;
    });
}

void frmSettingPassword::rtnSaveSecurityString()
{
    // The box's present text goes into save and its result replaces it, so the ticks reach the
    // level's record only through this bound box.
    common::trap(QStringLiteral("frmSettingPassword.rtnSaveSecurityString"),
                 [&] { txtLevelRights->setText(m_ticks.save(txtLevelRights->text())); });
}

void frmSettingPassword::rtnPostSecurityString()
{
    common::trap(QStringLiteral("frmSettingPassword.rtnPostSecurityString"), [&] {
        // The string must be read before the loop, which copies the marks from m_ticks. This is
        // the reverse of rtnSaveSecurityString.
        m_ticks.post(txtLevelRights->text());
        for (int n = 1; n <= tvAccess->Nodes().Count() && n <= SecurityRights::NodeCount; ++n)
            tvAccess->Nodes()(Variant(n))->setChecked(m_ticks.ticked(n));
    });
}

void frmSettingPassword::rtnShrinkCustomTreeView(bool vData)
{
    common::trap(QStringLiteral("frmSettingPassword.rtnShrinkCustomTreeView(vData)"), [&] {
        if (vData) {
            // The tree gets the same size as its panel and starts just outside the panel's corner,
            // so it fills the panel. Both are placed before being shown.
            placeTwips(tvAccess, -10, -10, 3000, 1500);
            placeTwips(ctlLevel, 5900, 6150, 3000, 1500);
            lblCustom->show();
            ctlLevel->show();
            ctlLevel->raise();
            tvAccess->raise();
            tvAccess->setEnabled(true);
        } else {
            // Hidden first, then put back to the measures cboLevel_Change uses, so the move is not
            // seen.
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
        // Opens the panel at full size, because rtnShrinkCustomTreeView may have left it small.
        // Another level chosen here does not hide it; a press on the box or a click on the frame
        // does.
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
