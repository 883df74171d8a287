// The monitor's list: clicks that record the selection and show the pop-up menus, the keys, the type-ahead
// find, renaming a workstation in place and sorting the detail view.
#include "server/monitor/frmWorkstation.h"

#include "common/Trap.h"
#include "common/clsMultiMedia.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/StopPoint.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PopupMenu.h"
#include "server/cashier/frmCashier.h"
#include "server/foundation/clsOptions.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstationDebugger.h"
#include "server/monitor/frmWorkstationFind.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/frmContainer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QLabel>

#include <optional>

namespace marlbeck {

using namespace platform;

namespace {
// Lets a double click reach the list only when its first click was on the list too: the second click of a double
// click on a dialog's button that closed the dialog lands on the list as a double click of its own. The two presses
// are compared by their own times, as the double click itself is told, never by when the program got to them: on a
// busy machine the handlers of the first click can take longer than the double-click time.
class FirstClickOnList : public QObject {
public:
    explicit FirstClickOnList(QWidget* viewport) : QObject(viewport) { viewport->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressedAt = static_cast<QInputEvent*>(event)->timestamp();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const quint64 at = static_cast<QInputEvent*>(event)->timestamp();
            const bool ours =
                m_pressedAt && at >= *m_pressedAt && at - *m_pressedAt <= quint64(QApplication::doubleClickInterval());
            m_pressedAt.reset();
            if (!ours)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::optional<quint64> m_pressedAt;
};
} // namespace

void frmWorkstation::rtnConnectList()
{
    new FirstClickOnList(lvMain->viewport());
    connect(lvMain, &ListView::MouseDown, this, &frmWorkstation::lvMain_MouseDown);
    connect(lvMain, &ListView::MouseUp, this, &frmWorkstation::lvmain_MouseUp);
    connect(lvMain, &ListView::Click, this, &frmWorkstation::lvMain_Click);
    connect(lvMain, &ListView::ItemClick, this, &frmWorkstation::lvmain_ItemClick);
    connect(lvMain, &ListView::DblClick, this, &frmWorkstation::lvmain_DblClick);
    connect(lvMain, &ListView::KeyDown, this, &frmWorkstation::lvMain_KeyDown);
    connect(lvMain, &ListView::KeyPress, this, &frmWorkstation::lvmain_KeyPress);
    connect(lvMain, &ListView::AfterLabelEdit, this, &frmWorkstation::lvmain_AfterLabelEdit);
    connect(lvMain, &ListView::ColumnClick, this, &frmWorkstation::lvmain_ColumnClick);
}

void frmWorkstation::rtnRecordSelection()
{
    QList<qint16> selection;
    if (const ListItem* focused = lvMain->SelectedItem())
        selection << PCNumberOf(focused);
    for (const auto& icon : lvMain->ListItems())
        if (icon->Selected())
            selection << PCNumberOf(icon.get());
    if (!selection.isEmpty())
        SelectedPC().assign(selection);
}

void frmWorkstation::lvMain_MouseDown(int Button, int Shift, double x, double y)
{
    common::trap(QStringLiteral("frmWorkstation.lvMain_MouseDown(Button,Shift,x,y)"), [&] { m_button = Button; },
                 {Button, Shift, x, y});
}

// Releasing the right button brings both pop-up menus up to date before either shows.
void frmWorkstation::lvmain_MouseUp(int Button, int Shift, double x, double y)
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_MouseUp(Button,Shift,x,y)"),
                 [&] {
                     if (Button != Button::Right || WorkstationList().Count() == 0)
                         return;
                     rtnCheckView(AppOptions().WSTIconView());
                     rtnShowLock(AppOptions().WSTLockIcon());
                     const ListItem* focused = lvMain->SelectedItem();
                     if (!focused)
                         Error::raise(ErrNo::ObjectVariableNotSet);
                     mnuDown->setChecked(PCs().Item(PCNumberOf(focused))->MarkAsDamaged());
                 },
                 {Button, Shift, x, y});
}

// A click on an icon records the selection; with the right button the command menu follows, for that icon.
void frmWorkstation::lvmain_ItemClick(ListItem* Item)
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_ItemClick(Item)"),
                 [&] {
                     rtnRecordSelection();
                     if (m_button == Button::Right) {
                         m_button = 0;
                         PopupMenu(mnuWorkstation);
                     }
                 },
                 {Item ? Variant(Item->Text()) : Variant()});
}

// A right click beside the icons shows the view menu (a right click on an icon has cleared the button).
void frmWorkstation::lvMain_Click()
{
    common::trap(QStringLiteral("frmWorkstation.lvMain_Click"), [&] {
        if (m_button == Button::Right) {
            m_button = 0;
            PopupMenu(mnuListView);
        }
    });
}

void frmWorkstation::lvmain_DblClick()
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_DblClick"), [&] {
        if (WorkstationList().Count() == 0)
            return;
        rtnRecordSelection();
        rtnShowMenu();
    });
}

void frmWorkstation::lvMain_KeyDown(int& KeyCode, int Shift)
{
    common::trap(QStringLiteral("frmWorkstation.lvMain_KeyDown(KeyCode,Shift)"),
                 [&] {
                     platform::WaitPoint("monitor.key");
                     const bool ctrl = Shift == ShiftMask::Ctrl;
                     if (KeyCode == Key::Space && MayOpenWindow(forms::Window<frmCashier>)) {
                         // A counter sale, whatever icon is selected, in a cashier of its own: an open one ends
                         // its use first, unless it holds a settlement still to be paid, which comes to the front.
                         common::SoundPlayer().PlaySound(common::SoundEnum::Tabbing);
                         if (frmCashier* pending = frmCashier::HoldingSettlement()) {
                             pending->rtnShowInPlaceOfAnother();
                         } else {
                             frmCashier& cashier = forms::Fresh<frmCashier>();
                             cashier.setCashierType(ctCounterSale);
                             cashier.Show(ShowStyle::Modeless, &forms::frmContainer());
                             cashier.lblCompName->setText(QString());
                         }
                     }
                     if (KeyCode == Key::F1 + 4) // F5
                         lvMain->Refresh();
                     if (KeyCode == Key::F1 + 1) // F2
                         lvMain->StartLabelEdit();
                     if (KeyCode == 'F' && ctrl)
                         forms::frmWorkstationFind().Show(ShowStyle::Modeless);
                     if (KeyCode == 'G' && ctrl && AppOptions().DBGEnableDebugger())
                         forms::frmWorkstationDebugger().Show(ShowStyle::Modeless, &forms::frmContainer());
                 },
                 {KeyCode, Shift});
}

void frmWorkstation::lvmain_KeyPress(int& KeyAscii)
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_KeyPress(KeyAscii)"),
                 [&] {
                     if (KeyAscii == 13) {
                         rtnRecordSelection();
                         rtnShowMenu();
                     } else if (KeyAscii != 32 && KeyAscii != 27) {
                         const int typed = KeyAscii;
                         KeyAscii = 0; // taken, found or not
                         rtnTypeAhead(typed);
                     }
                 },
                 {KeyAscii});
}

// From the icon after the focused one to the last, then from the first: the first icon whose caption begins
// with the character, letter case ignored. A search that cannot start (past the last icon) finds nothing.
void frmWorkstation::rtnTypeAhead(int KeyAscii)
{
    const QString typed{QChar(char16_t(KeyAscii))};
    auto search = [&](const Variant& from) -> ListItem* {
        try {
            return lvMain->FindItem(typed, ListFindWhere::Text, from, ListFindMatch::Partial);
        } catch (const Error&) {
            return nullptr;
        }
    };
    ListItem* focused = lvMain->SelectedItem();
    ListItem* found = focused ? search(focused->Index() + 1) : nullptr;
    if (!found)
        found = search(1);
    if (!found)
        return;
    if (focused)
        focused->setSelected(false);
    found->EnsureVisible();
    found->setSelected(true);
}

// A new caption goes to the table first, which refuses one that another workstation has; then to the record,
// whose key moves with it, and to the icon. An empty caption is refused.
void frmWorkstation::lvmain_AfterLabelEdit(int& Cancel, const QString& NewString)
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_AfterLabelEdit(Cancel,NewString)"),
                 [&] {
                     ListItem* icon = lvMain->SelectedItem();
                     if (!icon || NewString == icon->Text())
                         return;
                     Cancel = 1; // until every write has been made
                     if (NewString.isEmpty())
                         return;
                     const qint16 n = PCNumberOf(icon);
                     const QString old = PCs().Item(n)->Caption();
                     clsWorkstation& table = WorkstationList();
                     table.LastDllError = 0; // the refusal of this write, not of an earlier one
                     table.setCaption(n, NewString);
                     if (table.LastDllError != 0)
                         return;
                     try {
                         PCs().Rename(n, NewString);
                     } catch (const Error&) {
                         table.setCaption(n, old);
                         throw;
                     }
                     icon->setKey(NewString);
                     Cancel = 0;
                 },
                 {Cancel, NewString});
}

// The detail view sorts by the column clicked, descending first, and reverses at every further click.
void frmWorkstation::lvmain_ColumnClick(ColumnHeader* ColumnHeader)
{
    common::trap(QStringLiteral("frmWorkstation.lvmain_ColumnClick(ColumnHeader)"),
                 [&] {
                     lvMain->setSortKey(ColumnHeader->Index() - 1);
                     lvMain->setSorted(true);
                     lvMain->setSortOrder(lvMain->SortOrder() == ListSortOrder::Ascending ? ListSortOrder::Descending
                                                                                          : ListSortOrder::Ascending);
                 },
                 {ColumnHeader ? Variant(ColumnHeader->Text()) : Variant()});
}

} // namespace marlbeck
