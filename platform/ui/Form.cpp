#include "platform/ui/Form.h"

#include "platform/runtime/App.h"
#include "platform/system/WindowServices.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/EventNesting.h"
#include "platform/ui/PromptOwner.h"
#include "platform/ui/TaskList.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypeAhead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

// Program-wide book-keeping of the windows: which are loaded, which was activated last, the test hook for
// modal shows.
class FormTracker {
public:
    static FormTracker& instance()
    {
        static FormTracker tracker = [] {
            // From the first window on, logic can ask which window is active without knowing of windows.
            App::setActiveWindowNameSource([] {
                const Form* active = Form::activeForm();
                return active ? active->objectName() : QString();
            });
            return FormTracker();
        }();
        return tracker;
    }

    void watchFocus()
    {
        if (m_watching || !qApp)
            return;
        m_watching = true;
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [this](QWindow* window) {
            if (!window)
                return; // the program lost the focus: no window of it is deactivated
            for (const QPointer<Form>& f : m_loaded)
                if (f && f->windowHandle() == window) {
                    setActive(f);
                    return;
                }
        });
    }

    void setActive(Form* form)
    {
        if (m_active == form)
            return;
        QPointer<Form> previous = m_active;
        m_active = form;
        if (previous && previous->isLoaded())
            previous->deactivate();
        if (form)
            form->activate();
    }

    QList<QPointer<Form>> m_loaded;
    QPointer<Form> m_active;
    Form::ModalHook m_hook;
    // The key event last handled, and the control that received it first. Events are made afresh for each key, often
    // where the last one was: the event's key and time tell a new key from the same one travelling up.
    struct KeySeen {
        const QEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 time = 0;
        bool operator==(const KeySeen&) const = default;
    };
    static KeySeen seen(const QKeyEvent* event) { return {event, event->type(), event->key(), event->timestamp()}; }
    KeySeen m_lastKey;
    QPointer<QObject> m_lastKeyReceiver;

private:
    bool m_watching = false;
};

Qt::CursorShape cursorFor(int pointer)
{
    switch (pointer) {
    case Pointer::Crosshair:
        return Qt::CrossCursor;
    case Pointer::IBeam:
        return Qt::IBeamCursor;
    case Pointer::SizeNESW:
        return Qt::SizeBDiagCursor;
    case Pointer::SizeNS:
        return Qt::SizeVerCursor;
    case Pointer::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case Pointer::SizeWE:
        return Qt::SizeHorCursor;
    case Pointer::UpArrow:
        return Qt::UpArrowCursor;
    case Pointer::Hourglass:
        return Qt::WaitCursor;
    case Pointer::NoDrop:
        return Qt::ForbiddenCursor;
    case Pointer::ArrowHourglass:
        return Qt::BusyCursor;
    case Pointer::ArrowQuestion:
        return Qt::WhatsThisCursor;
    case Pointer::SizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

namespace {
// Brings a window to the front with the keyboard, and the keys typed meanwhile with it; the headless platform of the
// tests has no stacking to change.
void bringToFront(QWidget* window)
{
    Form::raiseWindow(window);
    TypeAhead::activate(window);
}

// A window's top left moved as little as needed to have it wholly on the screen (its top left, when it is larger).
QPoint formTopLeftOnScreen(QPoint topLeft, QSize size, const QScreen* screen)
{
    if (!screen)
        return topLeft;
    const QRect area = screen->availableGeometry();
    return QPoint(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - size.width())),
                  std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - size.height())));
}

// Runs its step at the first exposure of the window it watches, then goes; it goes with the window too.
class StepWhenExposed final : public QObject {
public:
    StepWhenExposed(QWindow* window, std::function<void()> step) : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            m_step();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

bool isAncestor(const QObject* ancestor, const QObject* child)
{
    for (const QObject* o = child ? child->parent() : nullptr; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}
} // namespace

void whenExposed(QWidget* window, std::function<void()> step)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed()) {
        step();
        return;
    }
    new StepWhenExposed(handle, std::move(step));
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAutoFillBackground(true);
    setBackColor(m_backColor);
    QWidget::setFont(m_font.toQFont());
    if (qApp)
        qApp->installEventFilter(this);
    FormTracker::instance().watchFocus();
    TaskList::follow();
}

Form::~Form()
{
    auto& tracker = FormTracker::instance();
    tracker.m_loaded.removeIf([this](const QPointer<Form>& f) { return f.isNull() || f == this; });
    if (m_modalLoop)
        m_modalLoop->quit();
}

void Form::Load()
{
    if (m_loaded || m_loading || m_released)
        return;
    m_loading = true;
    m_loaded = true;
    FormTracker::instance().m_loaded.append(this);
    QPointer<Form> self(this);
    Form_Load();
    if (!self)
        return;
    m_loading = false;
    if (m_loaded)
        Q_EMIT loaded();
}

bool Form::prepareShow(QWidget* owner)
{
    QPointer<Form> self(this);
    Load();
    if (!self || !m_loaded)
        return false; // the window unloaded itself while loading
    if (owner) {
        m_owner = owner;
        // To a window manager an owned window is a dialog of its owner: Qt writes the owner as its transient-for
        // when it maps it, and the window manager keeps it in front of its owner and raises the two together, as
        // the original platform keeps an owned window over its owner. A tool window (the monitor) is one already.
        Qt::WindowFlags flags = windowFlags() | Qt::Window;
        if ((flags & Qt::WindowType_Mask) == Qt::Window)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        if (owner != parentWidget() || flags != windowFlags())
            setParent(owner, flags);
    }
    // A window that nothing placed would land at the screen's corner, over the main window's menus, where no
    // window manager moves it: it opens centred over its owner, on the screen.
    if (m_owner && !isVisible() && (m_startUpPosition == 1 || !testAttribute(Qt::WA_Moved)))
        move(formTopLeftOnScreen(m_owner->frameGeometry().center() - QPoint(width() / 2, height() / 2), size(),
                                 m_owner->screen()));
    return true;
}

void Form::Show(int style, QWidget* owner)
{
    if (style == ShowStyle::Modal && isVisible() && !m_modal)
        Error::raise(400, QString(), QStringLiteral("Form already displayed; can't show modally"));
    QPointer<Form> self(this);
    if (!prepareShow(owner))
        return;
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (style != ShowStyle::Modal) {
        show();
        bringToFront(this);
        // A window shown again that still holds the system's focus gets no new focus change: it is active now.
        if (windowHandle() && QGuiApplication::focusWindow() == windowHandle())
            FormTracker::instance().setActive(this);
        return;
    }
    if (m_modal) { // already shown modal: just bring it up
        bringToFront(this);
        return;
    }
    m_modal = true;
    setWindowModality(Qt::ApplicationModal);
    show();
    bringToFront(this);
    auto& tracker = FormTracker::instance();
    {
        // The modal window's own loop: other events run meanwhile.
        const EventNesting::Scope nested;
        if (tracker.m_hook) {
            tracker.m_hook(*this);
            if (self && m_loaded && isVisible())
                Unload(UnloadMode::FormCode);
        } else if (isVisible()) {
            QEventLoop loop;
            m_modalLoop = &loop;
            loop.exec(QEventLoop::DialogExec);
            if (self)
                m_modalLoop = nullptr;
        }
    }
    if (self) {
        m_modal = false;
        setWindowModality(Qt::NonModal);
    }
}

void Form::ShowUnfocused(QWidget* owner)
{
    if (!prepareShow(owner))
        return;
    // Never activated, whichever program holds the keyboard: the operator may be typing in another one.
    if (!isVisible()) {
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // In sight, over the windows of the program, also when it was shown already and buried since (a window manager
    // would put a window it does not focus under the focused one); but never over a modal window, which keeps every
    // other window from taking a click or a key.
    raiseWindow(this);
    // Its task in the desktop's task list (its owner's, where it has none of its own) asks for the operator's look
    // until he comes to it.
    whenExposed(this, [this] { TaskList::askForOperator(this); });
}

void Form::raiseWindow(QWidget* window)
{
    // The headless platform of the tests has no stacking to change.
    if (!window || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    window->raise();
    for (const QPointer<Form>& f : FormTracker::instance().m_loaded)
        if (f && f != window && f->m_standsAbove == window && f->isVisible())
            f->raise();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window && modal->isVisible())
        modal->raise();
}

void Form::Hide()
{
    const bool held = holdsKeyboard();
    hide();
    if (held)
        handKeyboardOn();
}

bool Form::holdsKeyboard() const
{
    // A window that went while none of the program held the keyboard (a box it asked has just closed, the focus not
    // back yet) counts as holding it.
    const QWindow* focus = QGuiApplication::focusWindow();
    return isVisible() && (!focus || focus == windowHandle());
}

void Form::handKeyboardOn()
{
    // As the original platform hands it on: a window manager would give it to the window it focused last (never to
    // the monitor, a tool window), the display without one to none, and a person's next key would reach nothing he
    // sees. Asked once the window is off the screen (a window manager hands an activation meant for a modal
    // window's owner to the modal window), and at once: a window that the program shows next (the cashier after the
    // action panel) asks after it and takes it.
    if (QWidget* front = PromptOwner::front(this, m_owner))
        TypeAhead::activate(front);
}

bool Form::Unload(int mode)
{
    if (m_unloading || m_released)
        return true;
    if (!m_loaded) {
        // Never loaded: nothing runs, but a program-wide instance is still forgotten.
        Q_EMIT unloaded();
        if (m_deleteOnUnload)
            release();
        return true;
    }
    QPointer<Form> self(this);
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (!self)
        return true;
    if (cancel)
        return false;
    Form_Unload(cancel);
    if (!self)
        return true;
    if (cancel)
        return false;
    m_unloading = true;
    auto& tracker = FormTracker::instance();
    // The windows this one owns go first, as on the original platform.
    const QList<QPointer<Form>> loaded = tracker.m_loaded;
    for (const QPointer<Form>& f : loaded)
        if (f && f != this && f->m_owner == this)
            f->Unload(UnloadMode::FormOwner);
    if (!self)
        return true;
    const bool held = holdsKeyboard();
    hide();
    if (held)
        handKeyboardOn();
    m_loaded = false;
    tracker.m_loaded.removeIf([this](const QPointer<Form>& f) { return f.isNull() || f == this; });
    if (tracker.m_active == this)
        tracker.m_active = nullptr;
    if (m_modalLoop)
        m_modalLoop->quit();
    m_unloading = false;
    Q_EMIT unloaded();
    if (self && m_deleteOnUnload)
        release();
    return true;
}

void Form::release()
{
    m_released = true;
    // deleteLater alone is not enough: called inside a box's event loop, the box's loop would delete the window
    // before the handler that opened the box has returned.
    EventNesting::whenSettled([form = QPointer<Form>(this)] {
        if (form)
            form->deleteLater();
    });
}

void Form::discard(Form* form)
{
    if (!form)
        return;
    if (!EventNesting::active()) {
        delete form;
        return;
    }
    form->release();
}

int Form::Left() const
{
    return pixelsToTwips(x());
}
int Form::Top() const
{
    return pixelsToTwips(y());
}
int Form::Width() const
{
    return pixelsToTwips(width());
}
int Form::Height() const
{
    return pixelsToTwips(height());
}
void Form::setLeft(int twips)
{
    move(twipsToPixels(twips), y());
}
void Form::setTop(int twips)
{
    move(x(), twipsToPixels(twips));
}
void Form::setWidth(int twips)
{
    changeSize([&] { resize(std::max(0, twipsToPixels(twips)), height()); });
}
void Form::setHeight(int twips)
{
    changeSize([&] { resize(width(), std::max(0, twipsToPixels(twips))); });
}

void Form::Move(int left, int top, int width, int height)
{
    changeSize([&] {
        setGeometry(twipsToPixels(left), top < 0 ? y() : twipsToPixels(top),
                    width < 0 ? this->width() : twipsToPixels(width),
                    height < 0 ? this->height() : twipsToPixels(height));
    });
}

void Form::setSizeFixedForOperator(bool on)
{
    m_sizeFixedForOperator = on;
    if (on) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::changeSize(const std::function<void()>& change)
{
    if (!m_sizeFixedForOperator) {
        change();
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    change();
    setFixedSize(size());
}

int Form::WindowState() const
{
    if (windowState() & Qt::WindowMinimized)
        return WindowStateValue::Minimized;
    if (windowState() & Qt::WindowMaximized)
        return WindowStateValue::Maximized;
    return WindowStateValue::Normal;
}

void Form::setWindowState(int state)
{
    switch (state) {
    case WindowStateValue::Minimized:
        QWidget::setWindowState(Qt::WindowMinimized);
        break;
    case WindowStateValue::Maximized:
        QWidget::setWindowState(Qt::WindowMaximized);
        break;
    default:
        QWidget::setWindowState(Qt::WindowNoState);
        break;
    }
}

void Form::setBackColor(OleColor color)
{
    const QColor c = toQColor(color);
    m_backColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void Form::setFont(const StdFont& font)
{
    m_font = font;
    QWidget::setFont(font.toQFont());
}

void Form::setBorderless(bool borderless)
{
    setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void Form::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    if (pointer == Pointer::Default)
        unsetCursor();
    else
        setCursor(cursorFor(pointer));
}

void Form::dragBy(QWidget* titleLabel)
{
    if (m_dragLabel)
        m_dragLabel->removeEventFilter(this);
    m_dragLabel = titleLabel;
    if (titleLabel)
        titleLabel->installEventFilter(this);
}

QWidget* Form::control(const QString& name) const
{
    const QList<QWidget*> found = findChildren<QWidget*>(name);
    for (QWidget* w : found)
        if (w->window() == this)
            return w;
    return nullptr;
}

QList<Form*> Form::loadedForms()
{
    QList<Form*> out;
    for (const QPointer<Form>& f : FormTracker::instance().m_loaded)
        if (f)
            out << f.data();
    return out;
}

void Form::unloadAll()
{
    QList<Form*> forms = loadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<Form> f(*it);
        if (f && f->isLoaded())
            f->Unload(UnloadMode::AppWindows);
    }
}

Form* Form::activeForm()
{
    return FormTracker::instance().m_active.data();
}

void Form::setModalHook(ModalHook hook)
{
    FormTracker::instance().m_hook = std::move(hook);
}
bool Form::hasModalHook()
{
    return bool(FormTracker::instance().m_hook);
}

void Form::activate()
{
    // Shown without the keyboard, it has it now: from here on it is a window like any other.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    Form_Activate();
    Q_EMIT activated();
}

void Form::deactivate()
{
    Form_Deactivate();
    Q_EMIT deactivated();
}

void Form::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_unloading)
        return;
    // A window manager's close is the operator's: it takes the window's own way out where it has one, never an unload
    // past what that button does (a change dropped, a dialog's status given back).
    if (event->spontaneous() && m_windowManagerClose) {
        QWidget* button = m_windowManagerClose;
        if (button->isVisible() && button->isEnabled() && button->window() == this)
            pressButton(button, 27);
        return;
    }
    if (m_windowManagerCloses || !event->spontaneous())
        Unload(UnloadMode::FormControlMenu);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden window is no longer the active one: showing it again activates it anew.
    if (FormTracker::instance().m_active == this && !event->spontaneous())
        FormTracker::instance().setActive(nullptr);
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // A window this one owns that was shown before it (the monitor opens while the main window loads) is told its
    // owner again once this one is on the screen: a window manager takes no owner that it does not manage yet.
    // The same for a window that stands above this one, and for this one over the window it stands above.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (const QPointer<Form>& f : FormTracker::instance().m_loaded)
                if (f && f->isVisible() && f->m_owner == this && f->m_standsAbove != this)
                    system::windowStack().keepAboveOwner(f);
            for (const QPointer<Form>& f : FormTracker::instance().m_loaded)
                if (f && f->isVisible() && f->m_standsAbove == this)
                    system::windowStack().keepAbove(f, this);
            if (m_standsAbove && m_standsAbove->isVisible() && isVisible())
                system::windowStack().keepAbove(this, m_standsAbove);
        },
        Qt::QueuedConnection);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dragLabel && m_dragLabel) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragOffset = me->globalPosition().toPoint() - pos();
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->buttons() & Qt::LeftButton)
                move(me->globalPosition().toPoint() - m_dragOffset);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }

    if (event->type() == QEvent::ShortcutOverride && m_loaded) {
        // Alt and a character is this window's access key, taken as a key (handleKey), never a shortcut of the
        // toolkit's own, which presses a button only a moment later.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && !accessKeyOf(static_cast<QKeyEvent*>(event)).isNull())
            event->accept();
        return false;
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !m_resending && m_loaded) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this)
            return false;
        // A key that no control took travels up to the parents: the form sees it once, at its first receiver.
        auto& tracker = FormTracker::instance();
        const FormTracker::KeySeen key = FormTracker::seen(static_cast<QKeyEvent*>(event));
        if (tracker.m_lastKey == key && tracker.m_lastKeyReceiver && isAncestor(watched, tracker.m_lastKeyReceiver))
            return false;
        tracker.m_lastKey = key;
        tracker.m_lastKeyReceiver = watched;
        return handleKey(watched, static_cast<QKeyEvent*>(event));
    }
    return false;
}

namespace Screen {
namespace {
int g_pointer = Pointer::Default;
}

int MousePointer()
{
    return g_pointer;
}

void setMousePointer(int pointer)
{
    if (g_pointer != Pointer::Default)
        QApplication::restoreOverrideCursor();
    g_pointer = pointer;
    if (pointer != Pointer::Default)
        QApplication::setOverrideCursor(QCursor(cursorFor(pointer)));
}
} // namespace Screen

ModalScript::ModalScript()
{
    Form::setModalHook([this](Form& form) {
        m_shown << form.objectName();
        if (!m_actions.isEmpty())
            m_actions.takeFirst()(form);
    });
}

ModalScript::~ModalScript()
{
    Form::setModalHook(nullptr);
}

} // namespace platform
