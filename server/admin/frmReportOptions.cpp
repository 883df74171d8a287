/*
 * Lays out the options window from fixed coordinates in twips. The constructor makes the controls
 * as children of the form, with the label helper for the texts and a local row function for the
 * two time rows, and wires the close box to cmdExit_Click. What is typed or ticked stays in the
 * controls and goes with the window.
 */
#include "server/admin/frmReportOptions.h"

#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Font.h"
#include "platform/ui/Twips.h"
#include "server/shell/GlyphButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace marlbeck {

using namespace platform;

namespace {
constexpr int FormWidth = 7795, FormHeight = 5950;
constexpr OleColor StripColor = 6242142;
constexpr OleColor WindowColor = 14608367;

// The parent owns the label, so a caller that never changes it may drop the pointer. The clear
// background lets whatever lies behind the text show through.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height, double size = 8.25,
              bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setFont(StdFont(QStringLiteral("Arial"), size, bold).toQFont());
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, left, top, width, height);
    return l;
}
} // namespace

frmReportOptions::frmReportOptions()
    : txtStart(QStringLiteral("txtStart"), nullptr), txtEnd(QStringLiteral("txtEnd"), nullptr)
{
    setObjectName(QStringLiteral("frmReportOptions"));
    setCaption(QStringLiteral("Options"));
    setBorderless(true);
    setBackColor(WindowColor);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));

    // The watermark lies behind everything else.
    QLabel* watermark = label(this, QStringLiteral("OPTION"), 3600, 4200, 4100, 1300, 48, true);
    // Qt stacks later children above earlier ones, so this label has to be made before the others.
    watermark->setObjectName(QStringLiteral("lblWatermark"));
    watermark->setStyleSheet(QStringLiteral("color: #d2c8bd;"));
    watermark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), StripColor, 0, 0, FormWidth, 345);
    lblAction = label(this, QStringLiteral("Report Options"), 120, 45, 4000, 255, 9, true);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setStyleSheet(QStringLiteral("color: white;"));
    dragBy(lblAction);
    // The left edge is 7795 - 375 = 7420 and follows the window's right edge when FormWidth
    // changes.
    cmdExit = closeBox(this, StripColor, FormWidth - 375);

    label(this, QStringLiteral("BUSINESS SESSION"), 360, 600, 4000, 285, 9, true);
    chkBackground = new QCheckBox(QStringLiteral("Use defined business session to group reports."), this);
    chkBackground->setObjectName(QStringLiteral("chkBackground"));
    chkBackground->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
    placeTwips(chkBackground, 360, 1000, 5400, 285);

    label(this, QStringLiteral("Hour"), 2400, 1500, 600, 240);
    label(this, QStringLiteral("Min"), 3120, 1500, 600, 240);
    label(this, QStringLiteral("AM/PM"), 3840, 1500, 720, 240);
    // The boxes use the left edges of the Hour, Min and AM/PM headings above, so both must move
    // together. The caption sits 30 twips lower than the boxes: 1830 against 1800 in the first
    // row.
    const auto row = [&](ControlArray<QLineEdit>& boxes, const QString& caption, int top) {
        label(this, caption, 600, top + 30, 1700, 255);
        const int lefts[3] = {2400, 3120, 3840};
        for (int i = 0; i < 3; ++i) {
            auto* box = boxes.Add(i, new QLineEdit(this));
            box->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
            placeTwips(box, lefts[i], top, i == 2 ? 720 : 600, 315);
        }
        // Stands in the gap between the first two boxes: the hour box ends at 2400 + 600 = 3000,
        // and the colon runs from 3030 to 3120.
        label(this, QStringLiteral(":"), 3030, top + 30, 90, 255);
    };
    row(txtStart, QStringLiteral("Business start at :"), 1800);
    row(txtEnd, QStringLiteral("Business end at :"), 2250);

    cmdOK = new controls::advCommandButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("O&K"));
    cmdOK->setPlaySound(false);
    cmdOK->Move(4560, 3000, 1215, 375);
    cmdCancel = new controls::advCommandButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    cmdCancel->setPlaySound(false);
    cmdCancel->Move(5880, 3000, 1215, 375);

    // Qt drops the connection when either end is destroyed, so nothing has to undo it.
    connect(cmdExit, &controls::advCommandButton::Click, this, &frmReportOptions::cmdExit_Click);
}

void frmReportOptions::cmdExit_Click()
{
    Unload();
}

} // namespace marlbeck
