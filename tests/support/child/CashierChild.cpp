// The child program of the crash tests: the server's cashier on a data folder, run through one settlement or one
// bill change as the operator runs it, so that a test can stop it at a named step (CAFE_STOP_AT) as a crash would,
// and then start the server again on the files it left. The workstation records are rebuilt from the files first,
// as at every start. The member register's writes are run the same way.
//
//   cashier_child <data folder> settle <pc>          a session's log-out and payment (pc 0: a counter sale)
//   cashier_child <data folder> add <pc> <code> <units>
//   cashier_child <data folder> delete <pc> <line>
//   cashier_child <data folder> member new           New in the register under the ID proposed, then Enter
//   cashier_child <data folder> member renew         the renewal of the register's first member, as proposed
//   cashier_child <data folder> remove <pc>          the removal of a workstation from the configuration
//   cashier_child <data folder> upgrade ledger       the start's upgrade of an older data folder's ledger
//
// Exit code 0 when the work was done, 86 when stopped at the step, 1 when the work failed, 2 on a bad call.
#include "server/admin/WorkstationRemoval.h"
#include "server/cashier/frmCashier.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipRenew.h"
#include "server/shell/clsCore.h"
#include "server/foundation/LedgerUpgrade.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include "common/clsError.h"
#include "platform/data/Recordset.h"
#include "platform/ui/BoundControls.h"
#include "server/foundation/clsDatabase.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

using namespace marlbeck;

namespace {

bool activated(frmCashier& w)
{
    QElapsedTimer clock;
    clock.start();
    while (platform::Form::activeForm() != &w) {
        if (clock.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The log-out of the action panel, or the monitor's Space key for the counter, then the payment.
bool settle(qint16 pc)
{
    frmCashier& w = forms::Fresh<frmCashier>();
    if (pc == 0) {
        w.setCashierType(ctCounterSale);
    } else {
        w.setCashierAction(caSettlement);
        w.setCashierStatus(csSettlementPending);
        const std::shared_ptr<clsPC> record = PCs().Item(pc);
        record->setEndTime(platform::Clock::current().now());
        w.setStaticComputerUsage(record->TotalUsage(record->Membership()));
    }
    w.Show(platform::ShowStyle::Modeless);
    return activated(w) && w.rtnEndSession();
}

// Add Billing of the action panel.
frmCashier* openBilling(qint16 pc)
{
    frmCashier& w = forms::Fresh<frmCashier>();
    w.setCashierAction(caSaleOfGoods);
    w.setCashierStatus(csEntering);
    w.setCashierType(ctWorkstation);
    w.Show(platform::ShowStyle::Modeless);
    return activated(w) ? &w : nullptr;
}

void enter(QWidget* box)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &key);
}

bool add(qint16 pc, const QString& code, const QString& units)
{
    frmCashier* w = openBilling(pc);
    if (!w)
        return false;
    const qint16 before = w->Settlement().TotalRowInGrid();
    w->txtCode->setText(code);
    w->txtUnit->setText(units);
    w->txtUnit->setFocus();
    enter(w->txtUnit);
    return w->Settlement().TotalRowInGrid() == before + 1;
}

// The question is answered Yes: without an installed dialog, the first button answers.
bool remove(qint16 pc, int line)
{
    frmCashier* w = openBilling(pc);
    if (!w)
        return false;
    const qint16 before = w->Settlement().TotalRowInGrid();
    w->grdMajorPOS->setRow(line);
    w->mnuDelete->trigger();
    return w->Settlement().TotalRowInGrid() == before - 1;
}

// The register as the Membership menu opens it; the modal windows that follow (the profile card, the renewal, whose
// Save is clicked) are handled as the operator would.
frmMembership& openRegister()
{
    platform::Form::setModalHook([](platform::Form& f) {
        if (auto* renew = qobject_cast<frmMembershipRenew*>(&f))
            renew->cmdSave_Click();
        if (f.isLoaded())
            f.Unload();
    });
    MenuState().setSubMenuSelected(41);
    frmMembership& w = forms::Fresh<frmMembership>();
    w.Show(platform::ShowStyle::Modeless);
    return w;
}

bool member(const QString& work)
{
    frmMembership& w = openRegister();
    if (work == "new") {
        w.cmdNew_Click();
        const QString id = w.txtMemberID->text();
        w.cmdEnter_Click();
        return !id.isEmpty() && w.lblData[0]->text() == id;
    }
    if (work == "renew") {
        const QString before = w.txtExpiredDate->text();
        w.cmdRenew_Click();
        return w.txtExpiredDate->text() != before && w.CoreCLS->EditMode() == platform::adEditNone;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CAFE_DRY_RUN", "1");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "cashier_child <data folder> settle|add|delete <pc> ...\n");
        return 2;
    }
    setDataPath(args[1].endsWith('/') ? args[1] : args[1] + '/');
    InitPaths();
    common::ErrorHandler().setTraceMode(common::LogOnly);
    const QString work = args[2];
    const qint16 pc = qint16(args[3].toInt());
    SelectedPC().assign({pc}); // as the monitor leaves it when it opens
    bool done = false;
    if (work == "settle")
        done = settle(pc);
    else if (work == "add" && args.size() >= 6)
        done = add(pc, args[4], args[5]);
    else if (work == "delete" && args.size() >= 5)
        done = remove(pc, args[4].toInt());
    else if (work == "member")
        done = member(args[3]);
    else if (work == "remove")
        done = RemoveConfiguredWorkstation(pc) == RemovalResult::Removed;
    else if (work == "upgrade" && args[3] == "ledger")
        done = UpgradeLedger();
    else
        return 2;
    ReleaseProgram();
    return done ? 0 : 1;
}
