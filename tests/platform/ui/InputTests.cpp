// What windows hear of the keyboard beyond the controls' own handling: a control's key notifications that may
// swallow or change a key, and the focused default button taking Enter.
#include "platform/ui/ControlHost.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyEvents.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {
// A button that records what reaches it.
class RecordingButton : public UserControl {
public:
    using UserControl::UserControl;
    QList<int> presses, typed;

protected:
    void UserControl_AccessKeyPress(int keyAscii) override { presses << keyAscii; }
    void UserControl_KeyPress(int& keyAscii) override { typed << keyAscii; }
};
} // namespace

TEST(KeyEvents, AHandlerSwallowsOrChangesTheKeyBeforeTheControl)
{
    Form form;
    auto* txtCode = new QLineEdit(&form);
    form.Show();
    QList<int> downs;
    QObject::connect(KeyEvents::of(txtCode), &KeyEvents::KeyDown, [&](int& code, int) {
        downs << code;
        if (code == 46) // Delete reaches nothing
            code = 0;
    });
    QObject::connect(KeyEvents::of(txtCode), &KeyEvents::KeyPress, [](int& ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    EXPECT_EQ(KeyEvents::of(txtCode), KeyEvents::of(txtCode)); // one notifier per control
    QTest::keyClicks(txtCode, "axbc");
    EXPECT_EQ(txtCode->text(), "ABC");
    txtCode->setCursorPosition(0);
    QTest::keyClick(txtCode, Qt::Key_Delete);
    EXPECT_EQ(txtCode->text(), "ABC");
    EXPECT_EQ(downs.size(), 5);
    EXPECT_EQ(downs.last(), 46);
}

TEST(DefaultButton, TheFocusedDefaultButtonTakesEnterAsItsPressNotAsATypedKey)
{
    Form form;
    auto* button = new RecordingButton(&form);
    button->setFocusPolicy(Qt::StrongFocus);
    form.Show();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(button->presses.isEmpty());
    EXPECT_EQ(button->typed, QList<int>({13})); // not the default: Enter is one more key

    button->setDefault(true);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(button->presses, QList<int>({13}));
    EXPECT_EQ(button->typed, QList<int>({13, 'a'}));
}
