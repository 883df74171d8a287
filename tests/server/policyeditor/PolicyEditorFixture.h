#pragma once

#include "common/clsINI.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsPolicy.h"
#include "server/policyeditor/frmSettingPolicy.h"
#include "server/policyeditor/frmSettingPolicyCustomise.h"
#include "tests/server/shell/ShellFixture.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace policy_tests {

// The server started and logged in on a fresh data folder, with the policy editor opened from the tool bar.
class PolicyEditorFixture : public shell_tests::ShellFixture {
protected:
    marlbeck::frmSettingPolicy& open()
    {
        if (!marlbeck::forms::Loaded<marlbeck::frmContainer>())
            startAndLogIn();
        clickToolbar(marlbeck::forms::frmContainer(), 7);
        marlbeck::frmSettingPolicy* w = marlbeck::forms::Loaded<marlbeck::frmSettingPolicy>();
        EXPECT_NE(w, nullptr);
        activate(*w);
        return *w;
    }
    // The window made the active one, so its boxes get and lose the focus as on the screen.
    static void activate(QWidget& w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }));
    }
    static marlbeck::frmSettingPolicy& editor() { return marlbeck::forms::frmSettingPolicy(); }

    QString ini(const QString& section, const QString& key, const QString& file = "Corda.ini") const
    {
        return common::clsINI().ReadINI(data.dataPath() + file, section, key, "<missing>");
    }
    void setIni(const QString& section, const QString& key, const platform::Variant& value,
                const QString& file = "Corda.ini") const
    {
        common::clsINI().WriteINI(data.dataPath() + file, section, key, value);
    }
    // The whole text of a file of the data folder.
    QByteArray fileText(const QString& name) const
    {
        QFile f(data.dataPath() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The sound names asked for since the last clear, in order.
    QStringList sounds() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            names << QFileInfo(r.path).baseName();
        return names;
    }
    QStringList messages() const
    {
        QStringList shown;
        for (const auto& m : prompts.messages())
            shown << m.title + ": " + m.prompt;
        return shown;
    }

    static QString money(double amount)
    {
        return platform::Regional::current().currencyText(platform::Currency::fromDouble(amount));
    }

    // Types into a box and leaves it, as the operator does.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }
    static void enter(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }
};

} // namespace policy_tests
