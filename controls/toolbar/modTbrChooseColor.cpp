/*
 * Shows the colour dialog and keeps the 16 custom colours offered in it. The colours live in one
 * static array that lasts for the whole program, so a call without loadCustomColours offers those
 * read by an earlier one, or white.
 */
#include "controls/toolbar/modTbrChooseColor.h"

#include "platform/runtime/Format.h"
#include "platform/ui/OleColor.h"
#include "platform/runtime/Prompts.h"

#include <QColorDialog>
#include <QSettings>

namespace controls {

namespace {
std::array<quint32, 16>& customColours()
{
    static std::array<quint32, 16> colours = [] {
        std::array<quint32, 16> white;
        white.fill(0xFFFFFF);
        return white;
    }();
    return colours;
}

// The tool bar's own entry in the user's settings store.
constexpr const char* SettingsOrganisation = "Ulmio";
constexpr const char* SettingsApplication = "advToolbar";

void readCustomColours()
{
    const QSettings settings(QSettings::UserScope, QLatin1String(SettingsOrganisation),
                             QLatin1String(SettingsApplication));
    for (int i = 0; i < 16; ++i) {
        const QString text = settings.value(QStringLiteral("CustocolPCsours/") + QString::number(i)).toString();
        // A negative number wraps on its way through qint64: -1 becomes 0xFFFFFFFF, of which
        // ChooseColour passes on the low 24 bits.
        customColours()[size_t(i)] = text.isEmpty() ? 0xFFFFFF : quint32(qint64(platform::val(text)));
    }
}
} // namespace

const std::array<quint32, 16>& CustomColours()
{
    return customColours();
}

qint64 ChooseColour(QWidget* owner, quint32 initialColour, bool fullOpen, bool loadCustomColours)
{
    Q_UNUSED(owner);
    Q_UNUSED(fullOpen); // the dialog always shows its custom colour part
    if (loadCustomColours)
        readCustomColours();
    // Qt keeps custom colours for all its colour dialogs together, so they must be set before this
    // one opens.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(platform::toQRgb(customColours()[size_t(i)] & 0xFFFFFF)));
    const std::optional<quint32> chosen = platform::Prompts::current().colorDialog(initialColour);
    // The result is wider than a colour so that -1 cannot be mistaken for one; black is 0.
    if (!chosen)
        return -1;
    return qint64(*chosen);
}

} // namespace controls
