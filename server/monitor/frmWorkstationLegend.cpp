/*
 * Builds a small fixed-size window that explains the status pictures of the monitor. The
 * constructor lays out a title strip and one row per entry of a constant table, each row made of a
 * picture, a coloured caption and a short text. The picture labels stay empty until the form
 * loads, when they are filled from the monitor's image list. The rows are stored under their
 * status number, not their position on screen, and this links the two steps.
 */
#include "server/monitor/frmWorkstationLegend.h"

#include "common/Trap.h"
#include "controls/ctlControlBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"
#include "server/monitor/frmWorkstation.h"
#include "server/shell/ProgramForms.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {

constexpr int FormWidth = 2775, FormHeight = 5175, FormTop = 3720;
constexpr OleColor PanelColor = RGB(198, 190, 181);
constexpr OleColor TitleColor = RGB(255, 255, 192);
constexpr int EntryTop = 480, EntryHeight = 1140;

// The status is also the index under which the row's three labels are stored, so it must be unique
// in the table.
struct Entry {
    int status;
    const char* caption;
    OleColor colour;
    const char* brief;
};

// Top to bottom: free, a member's, a walk-in's, out of order.
const Entry kEntries[] = {
    {0, "Available", RGB(128, 128, 128), "System is not currently adopted && free to be used."},
    {2, "Used by Member", RGB(0, 128, 0), "System is under using by a Member"},
    {3, "Used by Non-Member", RGB(0, 128, 0), "System is under using by Non-Member"},
    {1, "Damaged", RGB(192, 0, 0), "System is manually marked as damaged due to technical faulty."},
};

// A label caption as the window shows it: "&&" is one "&".
QString shown(const char* caption)
{
    // A QLabel without a buddy shows every ampersand as it stands, so a doubled one would appear
    // twice.
    return QString::fromLatin1(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString colourStyle(OleColor c)
{
    return QStringLiteral("color: %1; background: transparent;").arg(toQColor(c).name());
}

} // namespace

frmWorkstationLegend::frmWorkstationLegend()
    : imgLegend(QStringLiteral("imgLegend"), [this](int) { return new QLabel(this); }),
      lblLegend(QStringLiteral("lblLegend"), [this](int) { return new QLabel(this); }),
      lblBrief(QStringLiteral("lblBrief"), [this](int) { return new QLabel(this); })
{
    setObjectName(QStringLiteral("frmWorkstationLegend"));
    setCaption(QStringLiteral("LEGEND"));
    setBorderless(true);
    resize(twipsToPixels(FormWidth), twipsToPixels(FormHeight));
    // Pins the size set just before, so the resize has to come first.
    setFixedSize(size());
    setTop(FormTop);

    ctlControlBox1 = new controls::ctlControlBox(this);
    ctlControlBox1->setObjectName(QStringLiteral("ctlControlBox1"));
    ctlControlBox1->setBackColor(PanelColor);
    ctlControlBox1->setCloseBox(true);
    placeTwips(ctlControlBox1, 0, 0, FormWidth, FormHeight);

    lblAction = new QLabel(QStringLiteral("LEGEND"), ctlControlBox1);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setAlignment(Qt::AlignCenter);
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    lblAction->setStyleSheet(QStringLiteral("color: black; background: %1;").arg(toQColor(TitleColor).name()));
    // The strip ends at 15 + 390 = 405 twips, above the first row at 480.
    placeTwips(lblAction, 15, 15, FormWidth - 45, 390);
    dragBy(lblAction);
    ctlControlBox1->cmdClose->raise(); // over the title strip

    int top = EntryTop;
    // The rows start at 480, 1620, 2760 and 3900 twips.
    for (const Entry& e : kEntries) {
        auto* picture = new QLabel(ctlControlBox1);
        picture->setAlignment(Qt::AlignCenter);
        picture->setStyleSheet(QStringLiteral("background: transparent;"));
        // Damaged is the fourth row but is stored at index 1.
        imgLegend.Add(e.status, picture);
        placeTwips(picture, 90, top, 675, 615);

        auto* caption = new QLabel(shown(e.caption), ctlControlBox1);
        caption->setFont(StdFont(QStringLiteral("Arial"), 8.25, true).toQFont());
        caption->setStyleSheet(colourStyle(e.colour));
        lblLegend.Add(e.status, caption);
        placeTwips(caption, 825, top, FormWidth - 900, 255);

        auto* brief = new QLabel(shown(e.brief), ctlControlBox1);
        brief->setFont(StdFont(QStringLiteral("Arial"), 8.25).toQFont());
        brief->setStyleSheet(colourStyle(RGB(0, 0, 0)));
        brief->setWordWrap(true);
        brief->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblBrief.Add(e.status, brief);
        // The text ends at top + 1110, 30 twips before the next row; in the last row that is 5010,
        // within the form's 5175.
        placeTwips(brief, 825, top + 270, FormWidth - 900, 840);
        top += EntryHeight;
    }

    connect(ctlControlBox1, &controls::ctlControlBox::CloseBox, this, &frmWorkstationLegend::ctlControlBox1_CloseBox);
}

frmWorkstationLegend::~frmWorkstationLegend() = default;

// The monitor's own pictures, taken at every opening: picture = status + 1.
void frmWorkstationLegend::Form_Load()
{
    common::trap(QStringLiteral("frmWorkstationLegend.Form_Load"), [&] {
        const ImageList& pictures = *forms::frmWorkstation().imgLarge;
        // Counts through statuses, not rows: i = 1 gives the bottom row, Damaged, picture 2. The
        // table must therefore hold each status from 0 to 3.
        for (int i = 0; i <= 3; ++i)
            imgLegend(i).setPixmap(pictures.pixmap(i + 1));
    });
}

void frmWorkstationLegend::ctlControlBox1_CloseBox()
{
    common::trap(QStringLiteral("frmWorkstationLegend.ctlControlBox1_CloseBox"), [&] { Unload(); });
}

} // namespace marlbeck
