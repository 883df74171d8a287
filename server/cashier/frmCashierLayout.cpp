// The cashier's controls at their design places, and the layout it makes once per load: stretched with a
// maximised monitor, arranged for a sale of goods or for a settlement, the bill grid's columns and header.
#include "server/cashier/frmCashier.h"

#include "common/Trap.h"
#include "controls/advCommandButton.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/GlyphButton.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <optional>
#include <exception>

namespace marlbeck {

using namespace platform;

namespace {
// Places and sizes here are in twips, 1440 to the inch. At 96 dpi, with 15 twips to the pixel, the
// window is 650 by 528 pixels.
constexpr int DesignLeft = 2190, DesignTop = 990, DesignWidth = 9750, DesignHeight = 7920;
// An OleColor holds blue, green and red from the high byte to the low one, the reverse of a web
// colour: 0x005B5C29 has red 0x29, green 0x5C and blue 0x5B.
constexpr OleColor WindowBack = 0x00EBF1F5, TitleBand = 0x005B5C29, Pale = 0x00C0FFFF, PanelBack = 0x00EFF7F7;
constexpr OleColor ButtonBack = 0x00CEDBDE, ButtonHighlight = 0x00808080, ExitBack = 0x00B5BEC6;
constexpr OleColor White = 0x00FFFFFF, Grey = 0x00808080;
// The index is the grid column that rtnWriteBillRow fills. The first seven add up to 9450 twips,
// which fits the grid's design width of 9555; the last has no width and so is not seen.
constexpr int BillColumnWidth[8] = {300, 1000, 4300, 1500, 50, 800, 1500, 0};
const char* const BillHeader[8] = {"No", "Code", "Description", "Unit Price", "", "Unit", "Total Price", ""};

// Gives the colour as #rrggbb, the form a style sheet takes.
QString css(OleColor c)
{
    return toQColor(c).name();
}

// A label drawn on the window: its font, colours (transparent without a back colour) and border.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const StdFont& font, OleColor fore,
              std::optional<OleColor> back = std::nullopt, bool border = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font.toQFont());
    // Without a back colour the label lets the box behind it show through, which the unit, total
    // and subtotal numbers rely on.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; %3 }")
                         .arg(css(fore), back ? css(*back) : QStringLiteral("transparent"),
                              border ? QStringLiteral("border: 1px solid black;") : QString()));
    return l;
}

Shape* box(QWidget* parent, const char* name, OleColor fill, bool border)
{
    auto* s = new Shape(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setBorderStyle(border ? 1 : 0);
    s->setFillStyle(Fill::Solid);
    s->setFillColor(fill);
    return s;
}

controls::advCommandButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setBackColor(ButtonBack);
    b->setHighlightColor(ButtonHighlight);
    b->setFont(StdFont(QStringLiteral("Arial"), 8.25, true));
    b->setAlignment(2);
    b->setPlaySound(false);
    return b;
}

// One step of the layout: a step that fails is skipped and the next one runs.
template <typename Step> void attempt(Step&& step)
{
    // What a step changed before it failed stays changed, and the failure is not reported.
    // Exceptions of other types still pass through.
    try {
        step();
    } catch (const Error&) {
    } catch (const std::exception&) {
    }
}

// A child size of zero or less gives 1.0, which leaves sizes as they are and avoids a division by
// zero. A monitor 14625 wide over a child 9750 wide gives 1.5.
double ratio(int monitor, int child)
{
    return child > 0 ? double(monitor) / double(child) : 1.0;
}
} // namespace

// Builds the title band and the number display as direct children of the window, so their places
// count from its top left corner. rtnFitNumber later measures the number labels against the boxes
// made here.
void frmCashier::rtnBuildDisplay()
{
    const StdFont arial9b(QStringLiteral("Arial"), 9, true), arial15b(QStringLiteral("Arial"), 15, true);
    const StdFont times24b(QStringLiteral("Times New Roman"), 24, true);

    // The boxes are made before the labels because Qt stacks a later sibling above an earlier one.
    // Made afterwards, they would cover the texts.
    shpDescription = box(this, "shpDescription", Pale, true);
    placeTwips(shpDescription, 120, 420, 2895, 1305);
    shpUnit = box(this, "shpUnit", Pale, true);
    placeTwips(shpUnit, 3060, 870, 1395, 855);
    shpTotal = box(this, "shpTotal", Pale, true);
    placeTwips(shpTotal, 4470, 870, 2205, 855);
    shpSubTotal = box(this, "shpSubTotal", Pale, true);
    placeTwips(shpSubTotal, 6720, 870, 2955, 855);
    shpBorder = box(this, "shpBorder", TitleBand, false);
    placeTwips(shpBorder, 0, 0, 9805, 345);

    lblCompName = label(this, "lblCompName", QString(), arial9b, White);
    placeTwips(lblCompName, 120, 60, 8805, 225);
    dragBy(lblCompName);
    cmdExit = glyphButton(this, "cmdExit", QStringLiteral("r"), 9, ExitBack);
    cmdExit->setPlaySound(false);
    // The close glyph of the title band, as a title bar's: clicked, never reached by the keys.
    cmdExit->setFocusPolicy(Qt::NoFocus);
    placeTwips(cmdExit, 9420, 30, 255, 255);

    lblDescription =
        label(this, "lblDescription", QString(), StdFont(QStringLiteral("Times New Roman"), 15.75, true), Grey, Pale);
    lblDescription->setAlignment(Qt::AlignCenter);
    lblDescription->setWordWrap(true);
    placeTwips(lblDescription, 300, 540, 2535, 1065);
    lblTitleUnit = label(this, "lblTitleUnit", QStringLiteral("UNIT"), arial15b, White, TitleBand, true);
    lblTitleUnit->setAlignment(Qt::AlignCenter);
    placeTwips(lblTitleUnit, 3060, 420, 1395, 435);
    lblUnit = label(this, "lblUnit", QString(), times24b, 0);
    lblUnit->setAlignment(Qt::AlignCenter);
    placeTwips(lblUnit, 3150, 990, 1215, 705);
    lblTitleTotal = label(this, "lblTitleTotal", QStringLiteral("TOTAL"), arial15b, White, TitleBand, true);
    lblTitleTotal->setAlignment(Qt::AlignCenter);
    placeTwips(lblTitleTotal, 4470, 420, 2205, 435);
    lblTotal = label(this, "lblTotal", QString(), times24b, 0);
    lblTotal->setAlignment(Qt::AlignCenter);
    placeTwips(lblTotal, 4785, 960, 1605, 540);
    // This label and the next two titles share one place over the subtotal box. The one made last
    // lies on top, so SUB TOTAL is seen until visibility or stacking is changed.
    Label1 = label(this, "Label1", QString(), arial15b, 0, Pale, true);
    placeTwips(Label1, 6720, 420, 2955, 435);
    lblTitleChange = label(this, "lblTitleChange", QStringLiteral("CHANGE"), arial15b, TitleBand, Pale, true);
    lblTitleChange->setAlignment(Qt::AlignCenter);
    placeTwips(lblTitleChange, 6720, 420, 2955, 435);
    lblTitleSubTotal = label(this, "lblTitleSubTotal", QStringLiteral("SUB TOTAL"), arial15b, TitleBand, Pale, true);
    lblTitleSubTotal->setAlignment(Qt::AlignCenter);
    placeTwips(lblTitleSubTotal, 6720, 420, 2955, 435);
    lblSubTotal = label(this, "lblSubTotal", QString(), StdFont(QStringLiteral("Times New Roman"), 27.75, true), 0);
    lblSubTotal->setAlignment(Qt::AlignCenter);
    placeTwips(lblSubTotal, 7110, 930, 2175, 630);
}

// Creates the controls at their design places and sizes. rtnResizeControls reads those places back
// and scales them, so the whole set must exist before the layout runs.
void frmCashier::rtnBuildControls()
{
    const StdFont arial9b(QStringLiteral("Arial"), 9, true);
    rtnBuildDisplay();
    grdMajorPOS = new FlexGrid(this);
    grdMajorPOS->setObjectName(QStringLiteral("grdMajorPOS"));
    grdMajorPOS->setCols(8);
    grdMajorPOS->setFixedCols(0);
    // The same number of rows as the bill grid returns to when rtnBindingPOS fills it again.
    grdMajorPOS->setRows(30);
    placeTwips(grdMajorPOS, 120, 1770, 9555, 3225);

    fraTitle = new QFrame(this);
    fraTitle->setObjectName(QStringLiteral("fraTitle"));
    fraTitle->setFrameShape(QFrame::NoFrame);
    fraTitle->setStyleSheet(QStringLiteral("QFrame#fraTitle { background: %1; }").arg(css(WindowBack)));
    placeTwips(fraTitle, 120, 5010, 9525, 315);
    // The frame is the parent of its labels, so their places count from the frame and they move
    // with it when the layout shifts it.
    lblProductList = label(fraTitle, "lblProductList", QStringLiteral("PRODUCT LIST :"), arial9b, 0);
    placeTwips(lblProductList, 30, 90, 5355, 225);
    // The index is the label's key in lblHint, not its order of creation. rtnBuildEntryPanel adds
    // 0 and 1.
    lblHint.Add(3, label(fraTitle, "lblHint", QStringLiteral("SELL :"), arial9b, 0));
    placeTwips(&lblHint(3), 5790, 90, 3675, 225);

    grdProductList = new FlexGrid(this);
    grdProductList->setObjectName(QStringLiteral("grdProductList"));
    grdProductList->setFixedCols(0);
    // Code, description and the two prices: rtnShowProductList sizes the first three and formats
    // columns 2 and 3.
    grdProductList->setCols(4);
    // The list keeps room for its scroll bar, so the cost price column starts at its right edge, seen by scrolling.
    grdProductList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(grdProductList, 120, 5340, 5505, 2355);

    rtnBuildEntryPanel();

    // Three buttons share this place, and the two made after this one start hidden. The layout for
    // a settlement hides this one and shows cmdEnterLogOut instead.
    cmdClose = button(this, "cmdClose", QStringLiteral("&Close"));
    placeTwips(cmdClose, 8250, 7290, 1155, 285);
    cmdEnterLogOut = button(this, "cmdEnterLogOut", QStringLiteral("En&ter"));
    placeTwips(cmdEnterLogOut, 8250, 7290, 1155, 285);
    cmdEnterLogOut->setVisible(false);
    cmdCloseLogOut = button(this, "cmdCloseLogOut", QStringLiteral("&Close"));
    placeTwips(cmdCloseLogOut, 8250, 7290, 1155, 285);
    cmdCloseLogOut->setVisible(false);

    // The bill grid's context menu: the window's own menu, never shown as a menu bar.
    mnuMenu = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuDelete = mnuMenu->addAction(QStringLiteral("&Delete Billing"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
}

// Everything here is a child of ctlFunction, so places count from the panel's corner. The panel
// can be moved or hidden as a whole without touching its contents.
void frmCashier::rtnBuildEntryPanel()
{
    const StdFont arial9b(QStringLiteral("Arial"), 9, true), times(QStringLiteral("Times New Roman"), 12.75, true);
    ctlFunction = new controls::ctlControlBox(this);
    ctlFunction->setObjectName(QStringLiteral("ctlFunction"));
    ctlFunction->setBackColor(PanelBack);
    ctlFunction->setCloseBox(false);
    placeTwips(ctlFunction, 5850, 5340, 3825, 1815);

    lblHint.Add(0, label(ctlFunction, "lblHint", QStringLiteral("CODE :"), arial9b, 0));
    lblHint(0).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(&lblHint(0), 180, 270, 945, 315);
    txtCode = new QLineEdit(ctlFunction);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCode->setFont(times.toQFont());
    placeTwips(txtCode, 1260, 240, 2325, 375);

    lblHint.Add(1, label(ctlFunction, "lblHint", QStringLiteral("UNIT :"), arial9b, 0));
    lblHint(1).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(&lblHint(1), 150, 780, 975, 285);
    txtUnit = new QLineEdit(ctlFunction);
    txtUnit->setObjectName(QStringLiteral("txtUnit"));
    txtUnit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtUnit->setFont(times.toQFont());
    placeTwips(txtUnit, 1260, 720, 2325, 375);

    cmdEnter = button(ctlFunction, "cmdEnter", QStringLiteral("&Add"));
    placeTwips(cmdEnter, 2370, 1350, 1185, 285);
    lblBottom = label(ctlFunction, "lblBottom", QStringLiteral("SELL"), StdFont(QStringLiteral("Arial"), 15.75, true),
                      ExitBack, PanelBack);
    // At the design height the label would start at 1800 in a panel 1815 high. rtnResizeControls
    // moves it up for a sale of goods.
    placeTwips(lblBottom, 2640, 1800, 885, 345);
    lblBottom->setVisible(false);

    // Tab follows the order of an entry: code, units, then the Add button.
    setTabOrder(txtCode, txtUnit);
    setTabOrder(txtUnit, cmdEnter);
}

void frmCashier::rtnFitNumber(QLabel* label)
{
    // The label keeps at least its own width, centred on its box; a wider text widens it within the box, and a
    // text wider than the box is drawn smaller, so that no amount is cut.
    const QWidget* frame = label == lblUnit ? shpUnit : label == lblTotal ? shpTotal : shpSubTotal;
    // The first call stores the label's width and font size, and later calls measure from these
    // instead of from the last fitted result. A first call before the layout has stretched the
    // labels would therefore store the unstretched width.
    if (!label->property("designWidth").isValid()) {
        label->setProperty("designWidth", label->width());
        label->setProperty("designPixels", label->font().pixelSize());
    }
    const int room = frame->width() - 4;
    QFont font = label->font();
    // Each call starts again from the stored size, so a short number after a long one gets its
    // full height back.
    font.setPixelSize(label->property("designPixels").toInt());
    // At 96 dpi the unit box of 1395 twips is 93 pixels wide, which leaves room for 89. The font
    // shrinks a pixel at a time until the text takes at most 85, and stops at 8 pixels however
    // long the text is.
    while (QFontMetrics(font).horizontalAdvance(label->text()) + 4 > room && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    // With a stored width of 81 and room for 89, a text of 60 pixels keeps 81, one of 84 gets 88,
    // and none gets more than 89.
    const int width = std::min(room, std::max(label->property("designWidth").toInt(),
                                              QFontMetrics(font).horizontalAdvance(label->text()) + 4));
    label->setGeometry(frame->x() + (frame->width() - width) / 2, label->y(), width, label->height());
}

// Places the window at its design size just inside the monitor window if that is loaded, else
// inside the last known child form place if it has a width, else at the fixed design place.
void frmCashier::rtnPlaceWindow()
{
    // Over the monitor, as the window stands over it at its design place; a maximised monitor is followed by
    // the layout itself.
    int left = DesignLeft, top = DesignTop;
    if (frmWorkstation* monitor = forms::Loaded<frmWorkstation>()) {
        left = monitor->Left() + 25;
        top = monitor->Top() + 20;
    } else if (ChildFormWidth() > 0) {
        left = int(ChildFormLeft()) + 25;
        top = int(ChildFormTop()) + 20;
    }
    Move(left, top, DesignWidth, DesignHeight);
}

// Run this once per load and before the bill is filled in. On a maximised monitor each run
// multiplies the current sizes, so a second run would stretch them again, and the column step
// blanks all bill rows.
void frmCashier::rtnResizeCashier()
{
    common::trap(QStringLiteral("frmCashier.rtnResizeCashier"), [&] {
        rtnResizeControls();
        rtnResizeGridColumns();
    });
}

void frmCashier::rtnResizeControls()
{
    frmWorkstation* monitor = forms::Loaded<frmWorkstation>();
    // The test for a loaded monitor comes first, so every later use of the pointer under big is
    // valid.
    const bool big = monitor && monitor->BigWindows;
    // These stay 1 without a maximised monitor, so the height steps below can run in both cases
    // and then change nothing but rounding.
    double widthRatio = 1, heightRatio = 1;
    attempt([&] {
        if (big) {
            widthRatio = ratio(monitor->Width(), ChildFormWidth());
            heightRatio = ratio(monitor->Height(), ChildFormHeight());
        }
    });
    // Drawing is held back so that the half-moved controls are not seen. A step that fails inside
    // attempt still lets the code reach the line that turns drawing on again.
    setUpdatesEnabled(false);
    if (big) {
        attempt([&] { Move(30, monitor->Top(), monitor->Width(), monitor->Height() + 20); });
        // findChildren also returns nested widgets, such as the inner parts of the grids. Only
        // children of the window, the title frame and the entry panel are scaled; the rest is left
        // to its own parent.
        for (QWidget* w : findChildren<QWidget*>()) {
            if (w->parentWidget() != this && w->parentWidget() != fraTitle && w->parentWidget() != ctlFunction)
                continue;
            attempt([&] {
                // Only widths and left edges are scaled here; heights and tops depend on the kind
                // of bill and follow below. At a ratio of 1.5 the code box goes from 2325 wide at
                // 1260 to 3488 wide at 1890.
                setWidthTwips(w, int(std::lround(widthTwips(w) * widthRatio)));
                setLeftTwips(w, int(std::lround(leftTwips(w) * widthRatio)));
            });
        }
    }
    // The bill grid keeps its top in every layout, so the controls under it are placed from this
    // value.
    const int gridTop = topTwips(grdMajorPOS);
    if (m_action == caSaleOfGoods) {
        attempt([&] { grdProductList->setVisible(true); });
        attempt([&] { setHeightTwips(grdMajorPOS, int(std::lround(heightTwips(grdMajorPOS) * heightRatio))); });
        // Must be read after the grid has its new height, since the title frame, list and panel
        // hang from it. At the design size it is 1770 + 3225 = 4995, which puts the list at 4995 +
        // 315 + 30 = 5340.
        const int below = gridTop + heightTwips(grdMajorPOS);
        attempt([&] { setTopTwips(grdProductList, below + heightTwips(fraTitle) + 30); });
        attempt([&] { setHeightTwips(grdProductList, int(std::lround(heightTwips(grdProductList) * heightRatio))); });
        attempt([&] { setTopTwips(fraTitle, below + 30); });
        attempt([&] { setHeightTwips(ctlFunction, int(std::lround(heightTwips(ctlFunction) * heightRatio))); });
        attempt([&] { setTopTwips(ctlFunction, below + heightTwips(fraTitle) + 30); });
        // Measured up from the panel's bottom, so it must follow the step that sets the panel's
        // height. At the design size the top is 1815 - 345 - 100 = 1370.
        attempt([&] {
            setTopTwips(lblBottom,
                        heightTwips(ctlFunction) - heightTwips(lblBottom) - int(std::lround(100 * heightRatio)));
        });
    } else if (m_action == caSettlement) {
        // A settlement takes no goods, so the list, its title and the entry panel go, and the bill
        // grid gets their space.
        attempt([&] {
            cmdEnterLogOut->setVisible(true);
            cmdCloseLogOut->setVisible(false);
            grdProductList->setVisible(false);
            fraTitle->setVisible(false);
            ctlFunction->setVisible(false);
            cmdClose->setVisible(false);
        });
        // The 700 twips left under the grid hold the button. At the design height the grid becomes
        // 7920 - 1770 - 700 = 5450 high and ends at 7220, while the button starts at 7920 - 285 -
        // 200 = 7435.
        attempt([&] { setHeightTwips(grdMajorPOS, Height() - gridTop - 700); });
        attempt([&] { setTopTwips(ctlFunction, gridTop + heightTwips(grdMajorPOS) + 100); });
        attempt([&] {
            setTopTwips(cmdEnterLogOut, Height() - heightTwips(cmdEnterLogOut) - 200);
            setTopTwips(cmdCloseLogOut, Height() - heightTwips(cmdCloseLogOut) - 200);
        });
    }
    // The window's own buttons keep their place unless the stretched entry panel brought the Add button under
    // them: then they go just below it, so both stay whole and clickable.
    if (big && m_action == caSaleOfGoods) {
        attempt([&] {
            // The Add button lies inside the entry panel, so its place is mapped to the window
            // before it is compared with the window's own buttons. QRect's bottom() is the last
            // pixel row inside, hence the 1 added before the gap of 120 twips.
            const QRect add(cmdEnter->mapTo(this, QPoint(0, 0)), cmdEnter->size());
            for (QWidget* b : {static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdEnterLogOut),
                               static_cast<QWidget*>(cmdCloseLogOut)})
                if (b->geometry().intersects(add))
                    b->move(b->x(), add.bottom() + 1 + twipsToPixels(120));
        });
    }
    setUpdatesEnabled(true);
    grdMajorPOS->update();
}

void frmCashier::rtnResizeGridColumns()
{
    common::trap(QStringLiteral("frmCashier.rtnResizeGridColumns"), [&] {
        frmWorkstation* monitor = forms::Loaded<frmWorkstation>();
        const bool big = monitor && monitor->BigWindows;
        const double widthRatio = big ? ratio(monitor->Width(), ChildFormWidth()) : 1.0;
        // Blanks every cell, header included, so the bill's lines must be written after this step
        // and not before it.
        for (int r = 0; r < grdMajorPOS->Rows(); ++r)
            for (int c = 0; c < grdMajorPOS->Cols(); ++c)
                grdMajorPOS->setTextMatrix(r, c, QString());
        // The ratio is the one rtnResizeControls uses, so columns and grid widen alike. The last
        // column is never scaled. nearbyint by default rounds a half to the even number: 50 at a
        // ratio of 1.25 is 62.5 and becomes 62, where lround would give 63.
        for (int c = 0; c < 8; ++c)
            grdMajorPOS->setColWidth(c, c < 7 && big ? int(std::nearbyint(BillColumnWidth[c] * widthRatio))
                                                     : BillColumnWidth[c]);
        // The header is written back after the blanking above; the last column, which has no
        // width, gets no text.
        for (int c = 0; c < 7; ++c)
            grdMajorPOS->setTextMatrix(0, c, QString::fromLatin1(BillHeader[c]));
    });
}

} // namespace marlbeck
