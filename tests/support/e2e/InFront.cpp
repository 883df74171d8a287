/*
 * Waits for the window, saves the screen whether or not it came to the front, then reports a
 * failure; the expectations do not stop the test, so callers must check the result.
 */
#include "tests/support/e2e/InFront.h"

#include "tests/support/Screenshots.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace e2e {

std::optional<XSession::Window> opened(XSession& x, const QString& title, const QString& pictureName)
{
    QString why;
    const std::optional<XSession::Window> w = x.waitForFront(title, &why);
    QImage screen;
    (void)x.captureSettled(screen);
    QString name = pictureName;
    if (name.isEmpty()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QString shown = title;
        // Each run of other characters becomes one hyphen: "Stock (All)" gives "Stock-All-".
        shown.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        // A parameterised test's name holds a slash, which would name a folder here.
        name = QStringLiteral("e2e-front-%1-%2.png")
                   .arg(QString::fromLatin1(test ? test->name() : "test").replace('/', '-'), shown);
    }
    EXPECT_TRUE(screen.save(testing_support::screenshotFolder() + "/" + name));
    EXPECT_TRUE(w) << "\"" << title.toStdString() << "\" is not the window before the operator: " << why.toStdString()
                   << " (see " << name.toStdString() << ")";
    return w;
}

} // namespace e2e
