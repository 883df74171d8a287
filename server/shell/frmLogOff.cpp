/*
 * Lets the operator leave the server, with the choice of locking the workstations and shutting
 * down this machine as well. The constructor lays out the choices, and nothing is acted on until
 * cmdEnter is pressed. That handler works in a fixed order: the workstations are locked, the
 * choice is read, the main window is unloaded, and the machine is shut down last. The order
 * matters because unloading the main window also removes this dialog and its controls.
 */
#include "server/shell/frmLogOff.h"

#include "common/Trap.h"
#include "common/clsWinFunction.h"
#include "controls/advCommandButton.h"
#include "platform/ui/Twips.h"
#include "server/monitor/WorkstationLock.h"
#include "server/monitor/clsPCs.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/clsServerProtocol.h"
#include "server/shell/frmContainer.h"
#include "server/shell/GlyphButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace marlbeck {

using namespace platform;
using controls::advCommandButton;

namespace {
// In twips, 1440 to the inch: 352 by 232 pixels at 96 pixels per inch.
constexpr int FormWidth = 5280, FormHeight = 3480;
constexpr OleColor StripColor = RGB(0, 0, 0);
// The shut-down flag of the session end.
constexpr qint32 EwxShutDown = 1;
} // namespace

frmLogOff::frmLogOff() : optLogOff(QStringLiteral("optLogOff"), [this](int) { return new QRadioButton(this); })
{
    setObjectName(QStringLiteral("frmLogOff"));
    setCaption(QStringLiteral("Closing ..."));
    setBorderless(true);
    setBackColor(SysColor::ButtonFace);
    setFont(StdFont(QStringLiteral("Arial"), 9));
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // This fixes the size that resize has just set, so it has to follow that call.
    setFixedSize(size());

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setAutoFillBackground(true);
    picTitle->setStyleSheet(QStringLiteral("background: black;"));
    placeTwips(picTitle, 0, 0, FormWidth, 345);

    // The label is a child of the title strip, so its position counts from the strip's corner; the
    // strip starts at 0, 0, which makes it the same as the form's.
    lblShutDown = new QLabel(QStringLiteral("Closing ..."), picTitle);
    lblShutDown->setObjectName(QStringLiteral("lblShutDown"));
    lblShutDown->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblShutDown->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblShutDown, 120, 45, 4500, 255);
    dragBy(lblShutDown);

    cmdExit = closeBox(picTitle, StripColor, FormWidth - 375);

    const char* options[] = {"Exit Cordavel", "Exit Window (ShutDown)", "End Today's Business"};
    // The index given to Add is the one cmdEnter_Click asks for, so reordering the captions
    // changes what a choice does. The buttons share one parent, and Qt therefore lets just one of
    // them be checked at a time.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(options[i]), this);
        placeTwips(o, 480, 600 + 375 * i, 3255, 315);
        optLogOff.Add(i, o);
    }
    // The first choice is preset, so pressing the button straight away leaves this machine
    // running.
    optLogOff(0).setChecked(true);

    chkShowDownClient = new QCheckBox(QStringLiteral("ShutDown ALL Client Systems."), this);
    chkShowDownClient->setObjectName(QStringLiteral("chkShowDownClient"));
    placeTwips(chkShowDownClient, 480, 1905, 3255, 315);

    Check1 = new QCheckBox(QStringLiteral("Show Today's Report"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 480, 2280, 3255, 315);

    // Despite its caption, this is the button that carries out the choice; cmdExit is the close
    // box in the title strip.
    cmdEnter = new advCommandButton(this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setCaption(QStringLiteral("E&xit"));
    cmdEnter->setBackColor(RGB(64, 64, 64));
    cmdEnter->setForeColor(RGB(255, 255, 255));
    cmdEnter->setHighlightColor(RGB(255, 255, 0));
    placeTwips(cmdEnter, 3840, 2880, 1215, 405);

    connect(cmdEnter, &advCommandButton::Click, this, &frmLogOff::cmdEnter_Click);
    connect(cmdExit, &advCommandButton::Click, this, &frmLogOff::cmdExit_Click);
}

void frmLogOff::cmdEnter_Click()
{
    common::trap(QStringLiteral("frmLogOff.cmdEnter_Click"), [&] {
        if (chkShowDownClient->isChecked()) {
            // Every workstation is locked in turn, and stays locked when it comes back to the next run of the
            // server; one that is not connected is reported and the loop goes on.
            const clsPCs& records = PCs();
            // The records are numbered from 1, so Count itself is included; with no records the
            // loop does nothing.
            for (qint32 n = 1; n <= records.Count(); ++n)
                CommandLock(*records.Item(n), true);
        }
        // Read before the main window goes, which takes this dialog with it.
        const bool shutDown = optLogOff(1).isChecked();
        // If the main window is not loaded there is nothing to unload, and a chosen shut-down
        // still follows. After the unload only the local shutDown may be used, no control of this
        // dialog.
        if (frmContainer* main = forms::Loaded<frmContainer>())
            main->Unload();
        // The server's own machine: through the session-ending service, which a test or CI run only reports.
        if (shutDown)
            common::WinHelper().ExitWindows(EwxShutDown);
    });
}

// Closes the dialog alone: no workstation is locked and the server goes on running.
void frmLogOff::cmdExit_Click()
{
    common::trap(QStringLiteral("frmLogOff.cmdExit_Click"), [&] { Unload(); });
}

} // namespace marlbeck
