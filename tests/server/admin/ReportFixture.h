#pragma once

#include "common/clsError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Date.h"
#include "server/shell/ProgramForms.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingPlayer.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace admin_tests {

using platform::Currency;
using platform::Date;

inline Currency money(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

// A fresh data folder whose ledger holds the days around a new year, the clock on Friday 2 January 2026:
// a session across midnight into today with goods, a counter sale today, a session on 1 January and one on
// 31 December, and joining and renewal fees on both sides of the new year. Each is paid the day it ended.
class ReportFixture : public ::testing::Test {
protected:
    ReportFixture() : clock(Date::fromDate(2026, 1, 2, 14, 30, 0))
    {
        common::ErrorHandler().setTraceMode(common::LogOnly);
        data.exec("UPDATE [SETTING Info] SET Company1 = 'Harbour Lane Cafe', Phone1 = '555-0101'");
        // A settlement paid at its goods lines' moment.
        const auto session = [&](int pc, const char* member, Date start, Date end, qint64 usage, qint64 goods,
                                 Date paid) {
            data.exec("INSERT INTO [Profit Services] ([PC ID], Policy, Member, [Start At], [End At], Service, "
                      "Purchase, [Paid At]) VALUES (?, 'Default', ?, ?, ?, ?, ?, ?)",
                      {pc, QString::fromLatin1(member), start, end, money(usage), money(goods), paid});
        };
        const auto sale = [&](const char* code, qint64 cost, qint64 price, int units, Date when) {
            data.exec(
                "INSERT INTO [Profit Sales] ([Product Code], [Product Description], [Cost Price], "
                "[Selling Price], Unit, [Date]) VALUES (?, ?, ?, ?, ?, ?)",
                {QString::fromLatin1(code), QStringLiteral("Item ") + code, money(cost), money(price), units, when});
        };
        const auto fee = [&](const char* member, int type, qint64 amount, Date when) {
            data.exec("INSERT INTO [Profit Member] (Membercode, Amount, Type, [Date]) VALUES (?, ?, ?, ?)",
                      {QString::fromLatin1(member), money(amount), type, when});
        };
        session(3, "M001", Date::fromDate(2026, 1, 1, 23, 0, 0), Date::fromDate(2026, 1, 2, 1, 0, 0), 25000, 30000,
                Date::fromDate(2026, 1, 2, 1, 0, 0));
        sale("C1", 8000, 15000, 2, Date::fromDate(2026, 1, 2, 1, 0, 0));
        session(0, "", Date(), Date(), 0, 15000, Date::fromDate(2026, 1, 2, 9, 30, 0)); // a counter sale: no times
        sale("B3", 5000, 15000, 1, Date::fromDate(2026, 1, 2, 9, 30, 0));
        session(2, "", Date::fromDate(2026, 1, 1, 9, 0, 0), Date::fromDate(2026, 1, 1, 10, 0, 0), 20000, 0,
                Date::fromDate(2026, 1, 1, 10, 2, 0));
        session(1, "", Date::fromDate(2025, 12, 31, 20, 0, 0), Date::fromDate(2025, 12, 31, 21, 0, 0), 10000, 15000,
                Date::fromDate(2025, 12, 31, 21, 0, 0));
        sale("C1", 8000, 15000, 1, Date::fromDate(2025, 12, 31, 21, 0, 0));
        fee("M001", 0, 100000, Date::fromDate(2026, 1, 2, 11, 0, 0));
        fee("M002", 1, 50000, Date::fromDate(2026, 1, 2, 12, 0, 0));
        fee("M003", 1, 50000, Date::fromDate(2025, 12, 31, 12, 0, 0));
    }
    ~ReportFixture() override
    {
        marlbeck::ReleaseProgram();
        common::ReleaseErrorHandler();
    }

    // The procedure texts of the lines of Error.log, and the lines themselves.
    QStringList errorLines() const
    {
        QStringList out;
        QFile f(data.dataPath() + "Error.log");
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QString::fromLatin1(line);
        return out;
    }

    QStringList sounds() const
    {
        QStringList names;
        for (const auto& r : player.requests())
            if (!r.path.isEmpty())
                names << QFileInfo(r.path).completeBaseName();
        return names;
    }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
    testing_support::RecordingPlayer player;
    testing_support::FakeClock clock;
};

} // namespace admin_tests
