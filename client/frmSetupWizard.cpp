#include "client/frmSetupWizard.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tallisk {

using namespace platform;

frmSetupWizard::frmSetupWizard()
{
    constexpr int WidthTwips = 6000, HeightTwips = 2400;
    setObjectName(QStringLiteral("frmSetupWizard"));
    setCaption(QStringLiteral("Setup Wizard"));
    setBackColor(RGB(235, 241, 245));
    setFont(StdFont(QStringLiteral("Arial"), 9.75));
    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lblAwaiting = new QLabel(QStringLiteral("Setup Wizard\n\nThis window is not available in this version."), this);
    lblAwaiting->setObjectName(QStringLiteral("lblAwaiting"));
    lblAwaiting->setAlignment(Qt::AlignCenter);
    lblAwaiting->setWordWrap(true);
    placeTwips(lblAwaiting, 240, 240, WidthTwips - 480, HeightTwips - 480);
}

} // namespace tallisk
