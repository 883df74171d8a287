/*
 * Keeps one painting-effects object and one tooltip window for the whole program, so callers reach
 * both through functions and own neither. PaintEffects() only peeks at the object, so
 * EnsurePaintEffects() has to run before a caller can count on a result that is not null. Showing
 * a tooltip first unloads the current one, then measures, places and shows the window in separate
 * steps, each of which may fail without stopping the next. The remaining functions keep no state
 * of their own.
 */
#include "controls/toolbar/modTbrIFceComp.h"

#include "platform/runtime/ProgramWide.h"
#include "controls/toolbar/frmTooltip.h"

#include "common/clsMultiMedia.h"
#include "platform/media/WavePlayer.h"
#include "platform/system/Services.h"
#include "platform/system/WindowServices.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

namespace controls {

namespace {
constinit platform::ProgramObject<clsTbrPaintEffects> sharedEffects{"PaintEffects"};

platform::FormInstance<frmTooltip>& tooltip()
{
    // A function-local static is constructed on the first call, not during the program's static
    // initialisation.
    static platform::FormInstance<frmTooltip> instance;
    return instance;
}

// One step of a routine that steps over its failures.
template <typename Step> void tryStep(Step&& step)
{
    // Whatever the step throws ends here; what it did before the throw stays done, and the caller
    // goes on.
    try {
        step();
    } catch (...) {
    }
}
} // namespace

clsTbrPaintEffects* PaintEffects()
{
    return sharedEffects.peek();
}

void EnsurePaintEffects()
{
    sharedEffects();
}

void ReleasePaintEffects()
{
    sharedEffects.release();
}

bool ShowToolTipWindow(const QString& text, QWidget* owner, const std::optional<platform::StdFont>& font)
{
    // Stays at (0, 0) when the pointer cannot be read, which puts the tooltip at (-2, 18).
    QPoint cursor;
    frmTooltip* window = nullptr;
    tryStep([&] { cursor = platform::system::desktop().cursorPos(); });
    tryStep([&] {
        HideToolTipWindow();
        // Assigned before Load(), so a failing Load() still leaves a window for the later steps.
        window = &tooltip()();
        window->Load();
    });
    if (!window)
        return true;
    tryStep([&] {
        if (font) {
            window->lblTip->setFont(font->toQFont());
            window->setFont(*font);
        }
    });
    tryStep([&] {
        const QFontMetrics fm(window->QWidget::font());
        window->lblTip->resize(fm.horizontalAdvance(text), window->lblTip->height());
        window->lblTip->setText(text);
        // Replaces the measured width with the label's own size hint; the geometry step below
        // reads that size, so it has to come later.
        window->lblTip->adjustSize();
        window->lblTip->update();
    });
    tryStep([&] { window->CtlHWnd = owner; });
    QRect geometry;
    tryStep([&] {
        // With the pointer at (100, 200) and a label of 60 by 15, the window lands at (98, 218)
        // and measures 68 by 20.
        geometry = QRect(cursor.x() - 2, cursor.y() + 18, window->lblTip->width() + 8, window->lblTip->height() + 5);
        window->setGeometry(geometry);
    });
    tryStep([&] {
        window->tmrTip->setEnabled(false);
        window->tmrTip->setEnabled(true);
    });
    tryStep([&] {
        // Kept on the screen to the right and below; nothing moves it back from the left or top edge.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        // On a screen 1920 wide, a window 100 wide at 1850 would end at 1950, so it moves to 1820.
        if (geometry.left() + geometry.width() > area.width())
            geometry.moveLeft(area.width() - geometry.width());
        if (geometry.top() + geometry.height() > area.height())
            geometry.moveTop(area.height() - geometry.height());
        window->setGeometry(geometry);
    });
    tryStep([&] { window->show(); });
    return true;
}

void HideToolTipWindow()
{
    tryStep([] {
        // peek() does not create a window just to close it.
        if (frmTooltip* window = tooltip().peek())
            window->Unload();
    });
}

frmTooltip* OpenToolTipWindow()
{
    frmTooltip* window = tooltip().peek();
    // The instance can exist without being loaded, so the pointer alone does not prove an open
    // tooltip.
    return window && window->isLoaded() ? window : nullptr;
}

bool IsMouseOverWindow(const QWidget* window)
{
    auto& desktop = platform::system::desktop();
    // Null is ruled out first, so a null argument gives false even when the lookup yields null
    // too.
    return window && desktop.windowAt(desktop.cursorPos()) == window;
}

void PlayClickSound(const QString& resourceName, bool enabled)
{
    tryStep([&] {
        if (!common::SoundPlayer().SoundEnabled() || !enabled)
            return;
        const QByteArray wave = platform::media::embeddedWave(resourceName);
        if (wave.size() <= 1)
            return;
        platform::media::WavePlayer::current().playWave(wave);
    });
}

QString StripLastDotPart(const QString& text)
{
    if (!text.contains('.'))
        return text;
    // ".bmp" becomes an empty text and "a." becomes "a".
    QStringList parts = text.split('.');
    parts.removeLast();
    return parts.join('.');
}

QString FileNameOfPath(const QString& path)
{
    // A path that ends in a separator also gives an empty name, because split() keeps the empty
    // last part.
    if (path.isEmpty())
        return QString();
    // Either separator ends a folder: the programs see Windows-style paths and Linux ones.
    return path.split(QRegularExpression(QStringLiteral("[\\\\/]"))).last();
}

void SetScreenMousePointer(qint16 pointer)
{
    platform::Screen::setMousePointer(pointer);
}

} // namespace controls
