// Windows built on Form: life cycle, modality, program-wide instances, keys, dragging, pointers.
#include "platform/runtime/Clock.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Prompts.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/ControlHost.h"
#include "platform/ui/DialogPrompts.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Timer.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowManagerClose.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A small window as the programs build theirs: controls as members named as the system names them.
class frmTest : public Form {
public:
    frmTest()
    {
        setObjectName("frmTest");
        lblTitle = new QLabel("Title", this);
        lblTitle->setObjectName("lblTitle");
        lblTitle->setGeometry(0, 0, 100, 20);
        txtUserName = new QLineEdit(this);
        txtUserName->setObjectName("txtUserName");
        txtUserName->setGeometry(10, 30, 100, 20);
        cmdEnter = new QPushButton("&Enter", this);
        cmdEnter->setObjectName("cmdEnter");
        cmdEnter->setGeometry(10, 60, 80, 24);
        QObject::connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
        dragBy(lblTitle);
        ++s_created;
    }

    QLabel* lblTitle;
    QLineEdit* txtUserName;
    QPushButton* cmdEnter;
    QStringList log;
    bool cancelQuery = false;
    bool upperCase = false;
    int swallowKey = 0;
    static inline int s_created = 0;

    void cmdEnter_Click()
    {
        log << "cmdEnter_Click";
        Hide();
    }

protected:
    void Form_Load() override { log << "Load"; }
    void Form_Activate() override { log << "Activate"; }
    void Form_Deactivate() override { log << "Deactivate"; }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        log << QString("QueryUnload %1").arg(mode);
        cancel = cancelQuery ? 1 : 0;
    }
    void Form_Unload(int&) override { log << "Unload"; }
    void Form_KeyPress(int& keyAscii) override
    {
        if (keyAscii == swallowKey)
            keyAscii = 0;
        else if (upperCase && keyAscii >= 'a' && keyAscii <= 'z')
            keyAscii -= 32;
    }
};

FormInstance<frmTest> frmTestInstance;
frmTest& frmTestWindow()
{
    return frmTestInstance();
}

// The owner of the dialogs in these tests.
class frmOwner : public Form {
public:
    frmOwner() { setObjectName("frmOwner"); }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(Form, ModelessWithAnOwnerThenUnloadedAndFresh)
{
    frmOwner owner;
    owner.Show();
    frmTest& first = frmTestWindow();
    first.Show(ShowStyle::Modeless, &owner);
    EXPECT_TRUE(first.isLoaded());
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(first.isWindow());
    EXPECT_EQ(first.owner(), &owner);
    EXPECT_EQ(first.parentWidget(), &owner); // stays above its owner
    EXPECT_EQ(first.control<QLineEdit>("txtUserName"), first.txtUserName);
    EXPECT_EQ(owner.control("txtUserName"), nullptr); // a control of the owned window is not the owner's
    first.txtUserName->setText("kept?");
    first.Show(); // a second show loads nothing again
    EXPECT_EQ(first.log.count("Load"), 1);
    EXPECT_EQ(&frmTestWindow(), &first);

    QPointer<frmTest> old(&first);
    ASSERT_TRUE(first.Unload());
    EXPECT_FALSE(frmTestInstance.exists());
    flushDeletes();
    EXPECT_TRUE(old.isNull());

    frmTest& again = frmTestWindow();
    EXPECT_FALSE(again.isLoaded());
    again.Show();
    EXPECT_EQ(again.log.first(), "Load");
    EXPECT_TRUE(again.txtUserName->text().isEmpty());
    frmTestInstance.reset();
    owner.Unload();
}

TEST(Form, UnloadAsksFirstAndMayBeCancelled)
{
    frmTest& f = frmTestWindow();
    f.Show();
    f.cancelQuery = true;
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(frmTestInstance.exists());
    f.cancelQuery = false;
    f.close(); // the close box
    EXPECT_FALSE(frmTestInstance.exists());
    EXPECT_TRUE(f.log.contains("QueryUnload 0"));
    EXPECT_EQ(f.log.mid(f.log.indexOf("QueryUnload 0")), QStringList({"QueryUnload 0", "Unload"}));
    flushDeletes();
}

// A window manager's close (Alt+F4, a panel's close) of a window with a way out of its own presses that button, and
// only that: the window ends as the button ends it, and while the button cannot be pressed the close is refused.
// Without one the window unloads, unless it refuses the window manager's close; its own code closes it either way.
TEST(Form, AWindowManagersCloseTakesTheWindowsOwnWayOut)
{
    frmTest& f = frmTestWindow();
    f.Show();
    auto* cmdCancel = new QPushButton("&Cancel", &f);
    cmdCancel->show();
    int pressed = 0;
    QObject::connect(cmdCancel, &QPushButton::clicked, &f, [&] { ++pressed; });
    f.setWindowManagerClose(cmdCancel);
    testing_support::windowManagerClose(f);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.log.join(' ').contains("QueryUnload"));
    cmdCancel->setEnabled(false);
    testing_support::windowManagerClose(f);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(f.isLoaded());

    f.setWindowManagerClose(nullptr);
    f.setWindowManagerCloses(false);
    testing_support::windowManagerClose(f);
    EXPECT_TRUE(f.isLoaded());
    f.setWindowManagerCloses(true);
    testing_support::windowManagerClose(f);
    EXPECT_FALSE(frmTestInstance.exists());
    EXPECT_TRUE(f.log.contains("QueryUnload 0"));
    flushDeletes();
}

TEST(Form, UnloadingTheOwnerUnloadsOwnedWindows)
{
    auto* owner = new frmOwner;
    owner->setDeleteOnUnload(true);
    owner->Show();
    frmTest& owned = frmTestWindow();
    owned.Show(ShowStyle::Modeless, owner);
    QStringList* log = &owned.log;
    QStringList seen;
    QObject::connect(&owned, &Form::unloaded, [&] { seen = *log; });
    owner->Unload();
    EXPECT_FALSE(frmTestInstance.exists());
    EXPECT_TRUE(seen.contains(QString("QueryUnload %1").arg(UnloadMode::FormOwner)));
    flushDeletes();
}

TEST(Form, ModalShowRunsTheScriptAndReturns)
{
    frmOwner owner;
    owner.Show();
    ModalScript script;
    script.answer([](Form& f) {
        auto& dialog = static_cast<frmTest&>(f);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        QTest::keyClicks(dialog.txtUserName, "ann");
        QTest::mouseClick(dialog.cmdEnter, Qt::LeftButton); // hides the dialog, ending the modal show
    });
    frmTest& dialog = frmTestWindow();
    dialog.Show(ShowStyle::Modal, &owner);
    // The caller reads the hidden dialog, then unloads it.
    EXPECT_EQ(script.shown(), QStringList({"frmTest"}));
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.txtUserName->text(), "ann");
    EXPECT_TRUE(dialog.log.contains("cmdEnter_Click"));
    dialog.Unload();

    // A modal window that the script leaves open is unloaded, so nothing waits.
    frmTestWindow().Show(ShowStyle::Modal, &owner);
    EXPECT_FALSE(frmTestInstance.exists());
    EXPECT_EQ(script.shown().size(), 2);
    flushDeletes();
    owner.Unload();
}

TEST(Form, ModalShowOfAShownWindowIsRefused)
{
    ModalScript script;
    frmTest& f = frmTestWindow();
    f.Show();
    try {
        f.Show(ShowStyle::Modal);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 400);
    }
    frmTestInstance.reset();
}

TEST(Form, ActivationFollowsTheFocusBetweenWindows)
{
    frmTest& f = frmTestWindow();
    frmOwner other;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(Form::activeForm(), &f);
    EXPECT_EQ(f.log.count("Activate"), 1);
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(f.log.count("Deactivate"), 1);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.log.count("Activate"), 2);
    other.Unload();
    frmTestInstance.reset();
}

TEST(Form, KeyPreviewComesBeforeTheControl)
{
    frmTest& f = frmTestWindow();
    f.Show();
    f.setKeyPreview(true);
    f.upperCase = true;
    f.swallowKey = '#';
    QTest::keyClicks(f.txtUserName, "ab#c");
    EXPECT_EQ(f.txtUserName->text(), "ABC");
    f.setKeyPreview(false);
    QTest::keyClicks(f.txtUserName, "d");
    EXPECT_EQ(f.txtUserName->text(), "ABCd");
    frmTestInstance.reset();
}

namespace {
// An owner-drawn control that records the keys the window passes to it.
class KeyTarget : public UserControl {
public:
    using UserControl::UserControl;
    QList<int> presses;

protected:
    void UserControl_AccessKeyPress(int keyAscii) override { presses << keyAscii; }
};
} // namespace

TEST(Form, EnterPressesTheDefaultButtonAndAltTheAccessKey)
{
    frmTest& f = frmTestWindow();
    auto* button = new KeyTarget(&f);
    button->setGeometry(0, 100, 50, 20);
    button->setAccessKeys("x");
    f.Show();
    button->setDefault(true);
    f.txtUserName->setFocus();
    QTest::keyClick(f.txtUserName, Qt::Key_Return);
    QTest::keyClick(f.txtUserName, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(f.txtUserName, Qt::Key_Escape); // no cancel button: nothing
    EXPECT_EQ(button->presses, QList<int>({13, 'x'}));

    button->setDefault(false);
    f.cmdEnter->setDefault(true);
    QTest::keyClick(f.txtUserName, Qt::Key_Return);
    EXPECT_TRUE(f.log.contains("cmdEnter_Click"));
    frmTestInstance.reset();
}

// Alt with a letter is an access key and never types the letter: the one enabled control with it is pressed at once
// (a standard button as well, not a moment later, so that the keys after it reach what it opens); where several share
// it, the focus goes on from one to the next; a disabled control's key, or nobody's, does nothing. A key just handled
// in a box does not hide the next one sent to the window around it.
TEST(Form, AltWithALetterPressesItsControlAtOnceAndNeverTypesTheLetter)
{
    frmTest& f = frmTestWindow();
    const auto target = [&](const char* keys, int top, bool enabled = true) {
        auto* c = new KeyTarget(&f);
        c->setGeometry(0, top, 50, 20);
        c->setAccessKeys(keys);
        c->setEnabled(enabled);
        return c;
    };
    KeyTarget* renew = target("r", 100, false);
    KeyTarget* first = target("z", 130);
    KeyTarget* second = target("z", 160);
    KeyTarget* exit = target("x", 190);
    f.Show();
    f.txtUserName->setText("M0001");
    f.txtUserName->setFocus();
    f.txtUserName->selectAll();

    QTest::keyClick(f.txtUserName, Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(f.txtUserName, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(f.txtUserName->text(), "M0001");
    EXPECT_TRUE(renew->presses.isEmpty());

    QTest::keyClick(f.txtUserName, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(f.focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(f.focusWidget(), second);
    EXPECT_TRUE(first->presses.isEmpty());
    EXPECT_TRUE(second->presses.isEmpty());

    f.txtUserName->setFocus();
    QTest::keyClick(f.txtUserName, Qt::Key_A);
    QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(exit->presses, QList<int>({'x'}));

    QTest::keyClick(f.txtUserName, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(f.log.contains("cmdEnter_Click"));
    EXPECT_EQ(f.txtUserName->text(), "a");
    frmTestInstance.reset();
}

TEST(Form, DraggingTheTitleLabelMovesTheWindow)
{
    frmTest& f = frmTestWindow();
    f.setBorderless(true);
    f.Move(1500, 1500, 3000, 3000);
    f.Show();
    const QPoint start = f.pos();
    const QPoint grab = f.lblTitle->mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f.lblTitle, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), QPointF(grab + QPoint(20, 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.lblTitle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 15), QPointF(grab + QPoint(20, 10)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.lblTitle, &release);
    EXPECT_EQ(f.pos(), start + QPoint(20, 10));
    frmTestInstance.reset();
}

TEST(Form, GeometryInTwipsAndPointers)
{
    frmTest& f = frmTestWindow();
    f.Move(1500, 3000, 4500, 3000);
    EXPECT_EQ(f.geometry(), QRect(100, 200, 300, 200));
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Width(), 4500);
    f.setHeight(1500);
    EXPECT_EQ(f.height(), 100);
    // A size fixed for the operator still follows the code's every change, and stays fixed at it.
    f.setSizeFixedForOperator(true);
    f.Move(0, 0, 3000, 1500);
    f.setWidth(6000);
    EXPECT_EQ(f.size(), QSize(400, 100));
    EXPECT_EQ(f.minimumSize(), f.size());
    EXPECT_EQ(f.maximumSize(), f.size());
    f.setSizeFixedForOperator(false);
    EXPECT_NE(f.maximumSize(), f.size());
    f.setCaption("Login");
    EXPECT_EQ(f.windowTitle(), "Login");

    Screen::setMousePointer(Pointer::Hourglass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::setMousePointer(Pointer::Hourglass); // set twice, restored once
    Screen::setMousePointer(Pointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f.setMousePointer(Pointer::Hourglass);
    EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
    frmTestInstance.reset();
}

// A window whose handler lets events run (a message box, DoEvents, a modal window) and notes, when that returns,
// whether it is still there.
class frmBusy : public Form {
public:
    frmBusy() { setObjectName("frmBusy"); }
    std::function<void()> lettingEventsRun;
    QStringList* seen = nullptr; // outlives the window

    void cmdGo_Click()
    {
        QPointer<frmBusy> self(this);
        lettingEventsRun();
        *seen << (self ? "alive" : "gone");
        if (self)
            *seen << objectName() + (isLoaded() ? " loaded" : " unloaded"); // its own members, after the box
    }
};

// No window is deleted while one of its handlers is on the stack: released while events run inside the handler,
// it goes once the handler has returned, whoever released it (its own unloading, the program's release).
TEST(Form, NoWindowGoesWhileItsHandlerLetsEventsRun)
{
    testing_support::ScriptedPrompts prompts;
    FormInstance<frmBusy> instance;
    frmTest other; // shown modally by one of the handlers
    ModalScript script;
    struct Case {
        const char* what;
        std::function<void(frmBusy&)> arrange;
    };
    const Case cases[] = {
        {"a box while the window unloads",
         [&](frmBusy& w) {
             prompts.answerMsgBoxAfter([&w] { w.Unload(); }, Msg::OK);
             w.lettingEventsRun = [] { MsgBox("Wait"); };
         }},
        {"a box while the program releases its windows",
         [&](frmBusy& w) {
             prompts.answerMsgBoxAfter([] { ProgramWide::releaseAll(); }, Msg::OK);
             w.lettingEventsRun = [] { MsgBox("Wait"); };
         }},
        {"a modal window while the window unloads",
         [&](frmBusy& w) {
             script.answer([&w](Form&) {
                 w.Unload();
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // what the modal loop does
             });
             w.lettingEventsRun = [&other] { other.Show(ShowStyle::Modal); };
         }},
        {"DoEvents while the window unloads",
         [&](frmBusy& w) {
             w.lettingEventsRun = [&w] {
                 QTimer::singleShot(0, &w, [&w] { w.Unload(); });
                 Clock::current().doEvents();
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList seen;
        frmBusy& w = instance();
        w.seen = &seen;
        w.Show();
        c.arrange(w);
        QPointer<frmBusy> window(&w);
        w.cmdGo_Click();
        EXPECT_EQ(seen, (QStringList{"alive", "frmBusy unloaded"}));
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isReleased());
        window->Show(); // on its way out: not loaded again
        EXPECT_FALSE(window->isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_FALSE(instance.exists());
    }
}

// The same with the program's real message box and its own event loop.
TEST(Form, AWindowReleasedWhileARealBoxIsOpenGoesAfterTheHandler)
{
    DialogPrompts dialogs;
    Prompts::install(&dialogs);
    QStringList seen;
    auto* w = new frmBusy;
    w->setDeleteOnUnload(true);
    w->seen = &seen;
    w->Show();
    QPointer<frmBusy> window(w);
    w->lettingEventsRun = [w] {
        QTimer::singleShot(0, w, [w] {
            w->Unload();
            // The box's loop goes on a while, as it does while the operator reads it, then the box is answered.
            QTimer::singleShot(20, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->accept();
            });
        });
        MsgBox("Wait");
    };
    w->cmdGo_Click();
    Prompts::install(nullptr);
    EXPECT_EQ(seen, (QStringList{"alive", "frmBusy unloaded"}));
    ASSERT_FALSE(window.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(Form, UnloadAllUnloadsEveryLoadedWindow)
{
    frmTest& f = frmTestWindow();
    auto* other = new frmOwner;
    other->setDeleteOnUnload(true);
    f.Show();
    other->Show();
    EXPECT_EQ(Form::loadedForms().size(), 2);
    Form::unloadAll();
    EXPECT_TRUE(Form::loadedForms().isEmpty());
    EXPECT_FALSE(frmTestInstance.exists());
    flushDeletes();

    frmTestWindow(); // created, never loaded: dropped by the program's reset all the same
    ProgramWide::releaseAll();
    EXPECT_FALSE(frmTestInstance.exists());
}

TEST(ControlArray, ElementsLoadAndUnloadByIndex)
{
    frmTest f;
    ControlArray<QLineEdit> txtPassword("txtPassword", [&](int) { return new QLineEdit(&f); });
    QList<int> wired;
    txtPassword.loaded = [&](QLineEdit*, int index) { wired << index; };
    auto* first = txtPassword.Add(0, new QLineEdit(&f));
    first->setGeometry(5, 6, 70, 20);
    txtPassword.Load(1);
    txtPassword.Load(2);
    EXPECT_EQ(wired, QList<int>({0, 1, 2}));
    EXPECT_EQ(txtPassword.UBound(), 2);
    EXPECT_EQ(txtPassword.Count(), 3);
    EXPECT_EQ(txtPassword(2).geometry(), first->geometry()); // a new element takes the first one's place
    EXPECT_TRUE(txtPassword(2).isHidden());
    EXPECT_EQ(findIndexed<QLineEdit>(&f, "txtPassword", 1), &txtPassword(1));

    auto errorOf = [](auto&& call) {
        try {
            call();
        } catch (const Error& e) {
            return e.number();
        }
        return 0L;
    };
    EXPECT_EQ(errorOf([&] { txtPassword.Load(1); }), 360);
    EXPECT_EQ(errorOf([&] { txtPassword.Unload(0); }), 362);
    txtPassword.Unload(2);
    EXPECT_FALSE(txtPassword.exists(2));
    EXPECT_EQ(errorOf([&] { txtPassword(2); }), 340);
    EXPECT_EQ(errorOf([&] { txtPassword.Unload(2); }), 340);
    EXPECT_EQ(txtPassword.UBound(), 1);
}

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval)
{
    Timer tmrClock(nullptr, "tmrClock");
    EXPECT_FALSE(tmrClock.isRunning()); // interval 0
    tmrClock.setInterval(1000);
    EXPECT_TRUE(tmrClock.isRunning());
    tmrClock.setEnabled(false);
    EXPECT_FALSE(tmrClock.isRunning());
    int ticks = 0;
    QObject::connect(&tmrClock, &Timer::timer, [&] { ++ticks; });
    tmrClock.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_THROW(tmrClock.setInterval(-1), Error);
}
