#pragma once

#include "tests/server/shell/ConnectionFixture.h"

#include "common/clsINI.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PopupMenu.h"
#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsWorkstation.h"
#include "server/monitor/frmWorkstation.h"
#include "server/monitor/frmWorkstationChangePC.h"
#include "server/monitor/frmWorkstationFind.h"
#include "server/monitor/frmWorkstationLegend.h"
#include "server/monitor/frmWorkstationMenu.h"
#include "server/monitor/frmWorkstationPrepaid.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Mouse.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshots.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <QTest>

namespace monitor_tests {

// The server started on a fresh data folder whose workstation table and recovery file the test fills first, a
// clock that stands still until the test moves it, pop-up menus and the modal action panel answered by the test,
// and helpers that work the monitor's list as the operator does.
class MonitorFixture : public connection_tests::ConnectionFixture {
protected:
    // A row of the workstation table: "PC<n>" on machine "WS<n>", or the caption given; a saved place and the
    // damaged mark when given.
    void row(int n, const QString& caption = QString(), double left = 0, double top = 0, bool damaged = false)
    {
        data.exec("INSERT INTO [SETTING Workstation] ([ID],[Caption],[MachineName],[MachineIP],[Policy],"
                  "[MarkAsDamaged],[left],[tOp]) VALUES (?,?,?,?,'Default',?,?,?)",
                  {qint16(n), caption.isEmpty() ? QString("PC%1").arg(n) : caption, QString("WS%1").arg(n),
                   QString("10.0.0.%1").arg(n), damaged, left, top});
    }
    void rows(int count)
    {
        for (int n = 1; n <= count; ++n)
            row(n);
    }
    void recovery(const QByteArray& text) const { data.write("Data/Recovery.log", text); }
    void option(const char* key, const QString& value, const char* section = "Workstation Options") const
    {
        common::clsINI().WriteINI(data.dataPath() + "Corda.ini", section, key, value);
    }
    QString setting(const char* key, const char* section = "Workstation Options") const
    {
        return common::clsINI().ReadINI(data.dataPath() + "Corda.ini", section, key, "");
    }
    platform::Variant column(const char* name, int id) const
    {
        return data.scalar(QString("SELECT [%1] FROM [SETTING Workstation] WHERE [ID] = ?").arg(name), {qint16(id)});
    }

    marlbeck::frmWorkstation& monitor() const { return marlbeck::forms::frmWorkstation(); }
    platform::ListView& list() const { return *monitor().lvMain; }
    platform::ListItem* icon(int n) const { return monitor().PCIcon(qint16(n)); }
    QPoint at(int n) const { return list().itemRect(icon(n)).center(); }
    QStringList captions() const
    {
        QStringList t;
        for (const auto& i : list().ListItems())
            t << i->Text();
        return t;
    }
    QList<qint16> selection() const { return marlbeck::SelectedPC().items(); }

    void click(int n, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::mouseClick(list().viewport(), button, mods, at(n));
    }
    void doubleClick(int n) const { testing_support::doubleClickAsDelivered(list().viewport(), at(n)); }
    // A click beside the icons, at the list's bottom-right corner.
    void clickBeside(Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mouseClick(list().viewport(), button, Qt::NoModifier,
                          list().viewport()->rect().bottomRight() - QPoint(5, 5));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) const { QTest::keyClick(&list(), k, mods); }

    // The action panel of the next modal show, handed to `act`.
    void withPanel(std::function<void(marlbeck::frmWorkstationMenu&)> act)
    {
        panels.answer([act](platform::Form& f) { act(static_cast<marlbeck::frmWorkstationMenu&>(f)); });
    }
    // The panel's number box: the number typed and Enter.
    static void runAction(marlbeck::frmWorkstationMenu& panel, const QString& number)
    {
        panel.txtTransaction->setFocus();
        QTest::keyClicks(panel.txtTransaction, number);
        QTest::keyClick(panel.txtTransaction, Qt::Key_Return);
    }

    // A picture of the screen as the operator sees it (<build>/screenshots): the windows drawn where they stand, the
    // later over the earlier.
    static void saveScreen(const QString& name, std::initializer_list<QWidget*> windows)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QImage picture(screen->geometry().size(), QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        for (QWidget* w : windows)
            painter.drawPixmap(w->frameGeometry().topLeft() - screen->geometry().topLeft(), w->grab());
        painter.end();
        EXPECT_TRUE(picture.save(testing_support::screenshotFolder() + "/" + name));
    }

    QStringList messageTexts() const
    {
        QStringList t;
        for (const auto& m : prompts.messages())
            t << m.title + ": " + m.prompt;
        return t;
    }

    testing_support::FakeClock clock{platform::Date::fromDate(2026, 12, 12, 10, 0, 0)};
    platform::MenuScript menus;
    platform::ModalScript panels;
};

} // namespace monitor_tests
