#pragma once

// A new owner's road through both real programs, from the data folder that make-data writes to Today's report saved
// as a PDF, worked through the windows alone: the test writes no row and no key of the server's files itself, it only
// reads them to see what the windows stored. Each window is checked at its place and pictured.
#include "tests/e2e/road/MainRoadFixture.h"
#include "tests/support/e2e/MainToolbar.h"

namespace road {

inline const QString MainTitle = QStringLiteral("Cordavel Server System");

// The new owner's steps, in the order the road takes them.
class NewOwnerRoad : public MainRoadFixture {
protected:
    // The workstations are added through the configuration window, and the client's machine is detected.
    bool seedsTheTable() const override { return false; }

    // The data folder emptied and filled as the README's first command fills it: by make-data.
    void makeData();
    // The server started on it, the default operator logged in: the main window with its monitor, drawn.
    void startAndLogIn();
    // A click on a button that asks the quit question ("Exit System" in the configuration window, Close on the tool
    // bar) and Yes: the server ends; started again and logged in.
    void quitAndStartAgain(unsigned long window, QPoint button);

    // A window at its place: wholly on the screen and clear of the main window's tool bar and menu column, with a
    // picture of the screen under that name.
    void expectClearOfTheMenus(const Window& w, const QString& name);
    // A window of the main window's data area: where the monitor stands.
    void expectAtTheDataWindowPlace(const Window& w, const QString& name);
    // A dialog centred over its owner (a window manager's frame may differ by a few pixels), on the screen and, unless
    // it is larger than the data area (a report's preview, closed with Esc), clear of the menus.
    void expectCentredOver(const Window& w, const Window& owner, const QString& name, bool clearOfTheMenus = true);
    // The text of a box replaced by what is typed.
    void retype(const Window& w, QPoint box, const QString& text);

    void addOperator();
    void enterCompanyDetails();
    void addPolicy();
    void addProduct();
    void registerMember();
    void addThreeWorkstations();
    void detectTheClient();
    void walkInSessionPaid();
    void counterSale();
    void todaysReportAsPdf();

    std::optional<Window> main;
    QRect dataWindowPlace;
};

} // namespace road
