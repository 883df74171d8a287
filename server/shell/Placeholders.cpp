#include "server/shell/Placeholders.h"

#include "common/Trap.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/Twips.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/frmContainer.h"

#include <QLabel>

namespace marlbeck {

using namespace platform;

namespace {
// The title-strip colours of the windows: each subsystem its own, which the main window's menu head takes.
constexpr OleColor StockStrip = RGB(96, 64, 32);
constexpr OleColor SettingStrip = RGB(96, 32, 32);

// The same sizes in twips that InitFormGeometry records for the data windows and, below, for the
// option windows.
constexpr int DataWidth = 9795, DataHeight = 7950;
constexpr int OptionWidth = 7795, OptionHeight = 5950;
} // namespace

PlaceholderForm::PlaceholderForm(const QString& name, const QString& title, OleColor stripColor, int widthTwips,
                                 int heightTwips)
{
    setObjectName(name);
    setCaption(title);
    setBorderless(true);
    setBackColor(RGB(235, 241, 245));
    // resize counts in pixels, while band and placeTwips are given twips.
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));

    shpBorder = Shape::band(this, QStringLiteral("shpBorder"), stripColor, 0, 0, widthTwips, 345);

    lblAction = new QLabel(title, this);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setFont(StdFont(QStringLiteral("Arial"), 9, true).toQFont());
    // The transparent background lets the strip's colour show behind the white text.
    lblAction->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    placeTwips(lblAction, 120, 45, widthTwips - 240, 255);

    lblAwaiting = new QLabel(QStringLiteral("%1\n\nThis window is not available in this version.").arg(title), this);
    lblAwaiting->setObjectName(QStringLiteral("lblAwaiting"));
    lblAwaiting->setAlignment(Qt::AlignCenter);
    lblAwaiting->setWordWrap(true);
    lblAwaiting->setFont(StdFont(QStringLiteral("Arial"), 9.75).toQFont());
    // A margin of 240 on both sides: a width of 9795 leaves 9315. The top at 600 clears the strip,
    // which ends at 345.
    placeTwips(lblAwaiting, 240, 600, widthTwips - 480, 1200);
}

#define MARLBECK_PLACEHOLDER(Name, Title, Strip, Width, Height)                                                        \
    Name::Name() : PlaceholderForm(QStringLiteral(#Name), QStringLiteral(Title), Strip, Width, Height) {}
#undef MARLBECK_PLACEHOLDER

} // namespace marlbeck
