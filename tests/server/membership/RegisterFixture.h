/*
 * Drives the membership windows from start to finish for tests: it refills the membership tables,
 * starts the program, clicks through its real windows and reads the outcome back. A test first
 * sets its options, last ID and extra rows, then calls openRegister, because the program starts
 * there and not in the constructor. Modal windows are answered by a static hook that runs within
 * the click opening them, so onCard and onRenew must be assigned before that click. Results are
 * then read from the database, the settings file, the recorded prompts and sounds, and the error
 * log.
 */
#pragma once

#include "common/clsINI.h"
#include "controls/advTapStrip.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Regional.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/EditingFlags.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MonthView.h"
#include "platform/ui/PopupMenu.h"
#include "server/datawindows/DataWindowGrid.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDatabase.h"
#include "server/membership/MemberRules.h"
#include "server/membership/frmMembership.h"
#include "server/membership/frmMembershipOptions.h"
#include "server/membership/frmMembershipProfile.h"
#include "server/membership/frmMembershipRenew.h"
#include "tests/server/shell/ShellFixture.h"
#include "tests/support/FakeClock.h"

#include <QFileInfo>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>

namespace member_tests {

using platform::Currency;
using platform::Date;
using platform::Variant;

inline Currency money(const char* text)
{
    // The result is dereferenced unchecked, so the text must be a valid decimal such as "7.5".
    return *Currency::fromDecimal(QString::fromLatin1(text));
}

// The server started and logged in with three members: M0001 expiring today, M0002 yesterday, M0003 without an
// expiry date; the register opened from the main window's tool bar. Today is 12 December 2026.
class RegisterFixture : public shell_tests::ShellFixture {
protected:
    RegisterFixture()
    {
        // Expected texts such as "$7.50" and "2/28/2026" depend on this profile.
        platform::Regional::setCurrent(platform::Regional::enUS());
        // Both tables start empty because tests count whole tables, not just their own rows.
        data.exec("DELETE FROM Membership");
        data.exec("DELETE FROM [Profit Member]");
        addMember("M0001", "Ann O'Neil", "2026-01-05 00:00:00", "2026-12-12 00:00:00");
        addMember("M0002", "Bob", "2026-01-05 00:00:00", "2026-12-11 00:00:00");
        addMember("M0003", "Cy", "2026-01-05 00:00:00", Variant::null());
        // Every modal window (the profile card after a registration, the renewal) is recorded and handled here.
        platform::Form::setModalHook([this](platform::Form& f) {
            // Recorded before the window's type is looked at, so an empty list proves that no
            // modal window opened.
            modals << f.objectName();
            if (auto* card = qobject_cast<marlbeck::frmMembershipProfile*>(&f)) {
                // A hidden price label is kept as an empty text, which tells "no price shown" from
                // a price of zero.
                cardPrice = card->lblPrice->isVisible() ? card->lblPrice->text() : QString();
                cardTitle = card->lblAction->text();
                if (onCard)
                    onCard(*card);
                card->Unload();
            } else if (auto* renew = qobject_cast<marlbeck::frmMembershipRenew*>(&f)) {
                if (onRenew)
                    onRenew(*renew);
                // onRenew may have closed the window already, for example by pressing OK twice.
                if (renew->isLoaded())
                    renew->Unload();
            }
        });
    }
    // The hook captures this fixture, so it must be gone before the fixture is.
    ~RegisterFixture() override { platform::Form::setModalHook({}); }

    void addMember(const QString& id, const QString& name, const Variant& registered, const Variant& expires)
    {
        // Bound parameters let a name like O'Neil through without escaping.
        data.exec("INSERT INTO Membership (MemberID, MemberName, RegisteredDate, ExpiredDate) VALUES (?,?,?,?)",
                  {id, name, registered, expires});
    }

    marlbeck::frmMembership& openRegister()
    {
        startAndLogIn();
        clickToolbar(marlbeck::forms::frmContainer(), 5); // "Membership"
        marlbeck::frmMembership* w = marlbeck::forms::Loaded<marlbeck::frmMembership>();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    static void clickRow(marlbeck::frmMembership& w, int row)
    {
        platform::FlexGrid& grid = *w.grdMember;
        // Row 0 holds the headings, so row 1 is the first member.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(row, 1).center());
    }
    static void type(platform::BoundTextBox* box, const QString& text)
    {
        // Clearing first means that typing "" leaves the box empty; the keys then arrive one by
        // one, as from a user.
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
    }
    static QString currentID(marlbeck::frmMembership& w)
    {
        return w.CoreCLS->Fields(Variant(QStringLiteral("Member ID"))).Value().toString();
    }

    QString lastValue() const
    {
        return common::IniFile().ReadINI(marlbeck::SettingsFilePath(), "LastValue", "MemberID", "(none)");
    }
    void setLastValue(const QString& id) const
    {
        common::IniFile().WriteINI(marlbeck::SettingsFilePath(), "LastValue", "MemberID", Variant(id));
    }
    void setOption(const char* key, const QString& value) const
    {
        common::IniFile().WriteINI(marlbeck::SettingsFilePath(), "Membership Options", QString::fromLatin1(key),
                                   Variant(value));
    }
    Variant stored(const QString& id, const char* column) const
    {
        // A column name cannot be a bound parameter, so it is put into the text; the ID is bound.
        return data.scalar(QStringLiteral("SELECT %1 FROM Membership WHERE MemberID = ?").arg(QLatin1String(column)),
                           {id});
    }
    qint64 count(const char* sql) const { return data.scalar(QString::fromLatin1(sql)).toLong(); }
    QStringList messages() const
    {
        QStringList texts;
        // The list grows until prompts.clear(), so a test checking a second message clears it
        // first.
        for (const auto& m : prompts.shown())
            texts << m.title + ": " + m.prompt;
        return texts;
    }
    QStringList sounds() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            if (!r.path.isEmpty())
                names << QFileInfo(r.path).completeBaseName();
        return names;
    }
    QString errorLog() const { return QString::fromLatin1(data.read("Data/Error.log")); }

    // At ten o'clock M0001's expiry, midnight today, has already passed, yet the member still
    // counts as active: the day decides, not the time.
    testing_support::FakeClock clock{Date::fromDate(2026, 12, 12, 10, 0, 0)};
    QStringList modals;
    QString cardPrice;
    QString cardTitle;
    std::function<void(marlbeck::frmMembershipRenew&)> onRenew;
    std::function<void(marlbeck::frmMembershipProfile&)> onCard;
};

} // namespace member_tests
