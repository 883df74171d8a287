#pragma once

#include "platform/runtime/ProgramWide.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEventLoop;

namespace platform {

// Show styles, unload modes and mouse pointers with the original platform's values.
namespace ShowStyle {
constexpr int Modeless = 0, Modal = 1;
} // namespace ShowStyle
namespace UnloadMode {
constexpr int FormControlMenu = 0, FormCode = 1, AppWindows = 2, AppTaskManager = 3, FormMDIForm = 4, FormOwner = 5;
} // namespace UnloadMode
namespace Pointer {
constexpr int Default = 0, Arrow = 1, Crosshair = 2, IBeam = 3, SizeNESW = 6, SizeNS = 7, SizeNWSE = 8, SizeWE = 9,
              UpArrow = 10, Hourglass = 11, NoDrop = 12, ArrowHourglass = 13, ArrowQuestion = 14, SizeAll = 15;
} // namespace Pointer

// The pointer shape that stands for one of the Pointer values; the default arrow for any other.
Qt::CursorShape cursorFor(int pointer);
namespace WindowStateValue {
constexpr int Normal = 0, Minimized = 1, Maximized = 2;
} // namespace WindowStateValue

// Runs a step once a window is on the screen: at once when it is (or has no window of the system yet), else at its
// first exposure. A window manager takes a request (the keyboard, the operator's attention) only for a window it
// shows. The step is dropped with the window.
void whenExposed(QWidget* window, std::function<void()> step);

// A top-level window of either program. Its controls are built in code in the constructor, each a member with
// the system's name as objectName; Form_Load runs when the window is loaded (explicitly or by its first Show).
// Unloading asks Form_QueryUnload and Form_Unload (either may cancel), hides the window, unloads the windows it
// owns and, for a program-wide instance, lets the next use create it afresh. Geometry is in twips.
//
// No window is destroyed while one of its handlers may still be on the stack: a window released while events run
// inside a handler (a message box, a modal window, DoEvents; see EventNesting) is deleted only after the outermost
// such handler has returned. Meanwhile it stays a valid, unloaded object that cannot be loaded again.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Life cycle.
    void Load();
    bool isLoaded() const { return m_loaded; }
    // Shows the window, loading it first; with an owner it stays above it. Modal shows return when the window
    // is hidden or unloaded; a modal show of a window already shown modeless raises error 400.
    void Show(int style = ShowStyle::Modeless, QWidget* owner = nullptr);
    // Shows the window modeless without taking the keyboard, whichever program holds it (or whichever window keys
    // typed ahead wait for): a window that a workstation raises comes up in sight, over the program's windows (under
    // a modal window, which keeps it from any click), while the keys go on to the window the operator types in; it
    // takes the keyboard when he clicks it, and asks for his attention meanwhile. Shown already, it comes up again.
    void ShowUnfocused(QWidget* owner = nullptr);
    void Hide();
    // Unloads the window; false when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int mode = UnloadMode::FormCode);
    bool isModal() const { return m_modal; }
    // The window is deleted once it is unloaded (set for program-wide instances and windows made with new).
    void setDeleteOnUnload(bool on) { m_deleteOnUnload = on; }
    // Unloaded and waiting to be deleted: loading and unloading it again do nothing.
    bool isReleased() const { return m_released; }
    // Deletes a window: at once when no handler lets events run, otherwise once the outermost has returned.
    static void discard(Form* form);

    // Geometry in twips; Width and Height are the window's own size.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ScaleWidth() const { return Width(); }
    int ScaleHeight() const { return Height(); }
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top = -1, int width = -1, int height = -1); // -1 keeps a value
    // A size that only the window's code changes: fixed at each size that Width, Height and Move give it, so that
    // a window manager offers the operator no resize or maximise of its own.
    void setSizeFixedForOperator(bool on);
    int WindowState() const;
    void setWindowState(int state);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    const StdFont& Font() const { return m_font; }
    void setFont(const StdFont& font);
    // A window without a title bar (border style 0) is moved by dragging its title label.
    void setBorderless(bool borderless);
    // Keys reach Form_KeyDown, Form_KeyPress and Form_KeyUp before the control that has the focus; setting the
    // key to 0 there keeps it from the control.
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    // Dragging this label (a press and a move with the left button) moves the window.
    void dragBy(QWidget* titleLabel);
    // Whether a window manager's close (Alt+F4, its title bar's button) unloads the window; a window that only its
    // own controls or its opener close refuses it.
    bool WindowManagerCloses() const { return m_windowManagerCloses; }
    void setWindowManagerCloses(bool on) { m_windowManagerCloses = on; }
    // The window's own way out that a window manager's close (Alt+F4, its title bar's close, a panel's close) takes
    // for it: that button (its Cancel) is pressed, so the window ends as that button ends it and leaves nothing
    // pending behind; while the button is hidden or disabled the close is refused. Without one, WindowManagerCloses
    // decides.
    void setWindowManagerClose(QWidget* button) { m_windowManagerClose = button; }
    // Whether the window has a task of its own in the desktop's task list when it belongs to no other window (one
    // that belongs to another never has: it is reached through its owner's); on by default.
    bool ShowInTaskbar() const { return m_showInTaskbar; }
    void setShowInTaskbar(bool on) { m_showInTaskbar = on; }
    // A control that takes Enter as a key of its own (a data window's grid, whose Enter edits): with the focus it
    // hears the key before the window's default button, which then gets it only if the control passes it on.
    static void setTakesEnter(QWidget* control, bool on);

    // A control of this window by its name (the first element of a control array).
    QWidget* control(const QString& name) const;
    template <typename T> T* control(const QString& name) const { return qobject_cast<T*>(control(name)); }
    // The window that owns this one, if any.
    QWidget* owner() const { return m_owner; }
    // Keeps the window above another window of the program while both show, besides its owner: a window that waits
    // for the operator over the monitor, which a click on the monitor, its activation or its return must not bury. A
    // window manager is told so; without one, each raise of the other by the program raises this one after it.
    void setStandsAbove(QWidget* window) { m_standsAbove = window; }
    QWidget* standsAbove() const { return m_standsAbove; }
    // Raises a window of the program (a display without a window manager stacks only what the program raises), then
    // the shown windows that stand above it, and a modal window over them all.
    static void raiseWindow(QWidget* window);
    // Where the window first shows: where it was placed (0, manual) or centred over its owner (1).
    int StartUpPosition() const { return m_startUpPosition; }
    void setStartUpPosition(int position) { m_startUpPosition = position; }

    // The loaded windows of the program, in the order loaded.
    static QList<Form*> loadedForms();
    // Unloads every loaded window (the program's release step; the last loaded first).
    static void unloadAll();
    // The active window of the program (last activated form), if any.
    static Form* activeForm();

    // Tests: a modal show runs the installed script instead of waiting, then unloads a window it left open.
    using ModalHook = std::function<void(Form&)>;
    static void setModalHook(ModalHook hook);
    static bool hasModalHook();

Q_SIGNALS:
    void loaded();
    void unloaded();
    void activated();
    void deactivated();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
    virtual void Form_Unload(int& cancel) {}
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int& keyCode, int shift) {}
    virtual void Form_KeyPress(int& keyAscii) {}
    virtual void Form_KeyUp(int& keyCode, int shift) {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FormTracker;
    void activate();
    void deactivate();
    bool handleKey(QObject* receiver, QKeyEvent* event);
    // The access key a key names (Alt with a character, without Ctrl), lower case; none for any other key.
    static QChar accessKeyOf(const QKeyEvent* event);
    // Presses the one shown and enabled control of this window with that access key; where several share it, the
    // focus goes to the next of them; where none has it, nothing happens.
    void pressAccessKey(QChar key);
    // Deletes the window once no handler that may belong to it is on the stack.
    void release();
    // A change of size by the window's code, which a size fixed for the operator takes too.
    void changeSize(const std::function<void()>& change);
    // Loads the window and gives it its owner and first place; false when it unloaded itself meanwhile.
    bool prepareShow(QWidget* owner);
    QWidget* findButton(const char* role) const;
    // Presses a button as its key presses it (an owner-drawn one by its access-key press).
    static void pressButton(QWidget* button, int keyAscii);
    // Whether the window holds the keyboard as it goes, and the keyboard handed on to the window of the program
    // that then stands in front (its owner where nothing tells the stacking).
    bool holdsKeyboard() const;
    void handKeyboardOn();

    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_modal = false;
    bool m_deleteOnUnload = false;
    bool m_released = false;
    bool m_keyPreview = false;
    bool m_resending = false;
    int m_mousePointer = Pointer::Default;
    OleColor m_backColor = SysColor::ButtonFace;
    StdFont m_font;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_standsAbove;
    int m_startUpPosition = 0;
    QPointer<QWidget> m_dragLabel;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_sizeFixedForOperator = false;
    bool m_windowManagerCloses = true;
    QPointer<QWidget> m_windowManagerClose;
    bool m_showInTaskbar = true;
    QEventLoop* m_modalLoop = nullptr;
};

// The register of the program-wide window instances, so that one call drops them all (the program's release
// step, and between tests).
// The program-wide instance of a window: created at first use, forgotten when it unloads, so that the next use
// creates it afresh (frmX() of the system). The instance is enrolled among the program-wide windows while it
// exists, so one release of the program unloads it.
template <typename T> class FormInstance {
public:
    FormInstance() = default;
    FormInstance(const FormInstance&) = delete;
    FormInstance& operator=(const FormInstance&) = delete;

    T& operator()()
    {
        if (!m_form) {
            m_form = new T;
            m_form->setDeleteOnUnload(true);
            QObject::connect(m_form.data(), &Form::unloaded, m_form.data(), [this, form = m_form.data()] {
                if (m_form == form) {
                    m_form.clear();
                    ProgramWide::withdraw(this);
                }
            });
            ProgramWide::enrol(this, T::staticMetaObject.className(), ProgramWide::Kind::Window, [this] { reset(); });
        }
        return *m_form;
    }
    // The instance if one exists, without creating it.
    T* peek() const { return m_form.data(); }
    bool exists() const { return !m_form.isNull(); }
    // Drops the instance (the program's release and tests): unloads it and deletes it, at once unless a handler
    // lets events run.
    void reset()
    {
        ProgramWide::withdraw(this);
        if (T* form = m_form.data()) {
            m_form.clear();
            form->Unload(UnloadMode::AppWindows);
            Form::discard(form);
        }
    }

private:
    QPointer<T> m_form;
};

// The screen's mouse pointer (Screen.MousePointer): the hourglass over every window of the program.
namespace Screen {
int MousePointer();
void setMousePointer(int pointer);
} // namespace Screen

// Tests: answers modal windows with queued actions instead of waiting for them. Each modal show takes the next
// action (none queued: the window is unloaded at once); a window the action leaves open is unloaded.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void answer(std::function<void(Form&)> action) { m_actions.append(std::move(action)); }
    // The objectNames of the modal windows shown, in order.
    const QStringList& shown() const { return m_shown; }

private:
    QList<std::function<void(Form&)>> m_actions;
    QStringList m_shown;
};

} // namespace platform
