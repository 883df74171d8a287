/*
 * Gives each test a new SQLite file with known rows, plus the helpers to reach it. SetUp fills in
 * the path and creates the table, so it has to run before a helper is called. Unless a test passes
 * a connection to open(), each recordset gets one of its own. stored() also connects anew, so it
 * sees what has been committed to the file and not what a recordset still holds in memory.
 */
#pragma once

#include "platform/data/Recordset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A small database of its own: the table Items with one column of every declared type, five rows.
class DataFixture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a test may change or delete rows
    // without disturbing the next one.
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("test.mdb"));
        platform::Connection::CreateDatabase(file, QStringLiteral("pw"));
        // Price is written in whole ten-thousandths, so 12500 is 1.25. The IDs come out as 1 to 5
        // in the order listed. D4 carries the nulls, and E5 has the same day as A1 with a time
        // added, which tells a date match from a day match.
        connect()->Execute(QStringLiteral(R"(
            CREATE TABLE [Items] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Code] TEXT(10) COLLATE NOCASE UNIQUE,
                [Name] TEXT(50) COLLATE NOCASE, [Price] CURRENCY DEFAULT 0, [Qty] INTEGER DEFAULT 0, [Made] DATETIME,
                [Service] BOOLEAN DEFAULT 0, [Ratio] DOUBLE);
            INSERT INTO Items (Code, Name, Price, Qty, Made, Service, Ratio) VALUES
                ('A1', 'Apple', 12500, 5, '2026-01-15 00:00:00', 0, 0.5),
                ('B2', 'Banana', 4000, 12, '2026-02-01 00:00:00', 0, 1.5),
                ('C3', 'Cherry pie', 31000, 0, '2025-12-31 00:00:00', 1, 2.5),
                ('D4', 'O''Brien''s tea', 20000, NULL, NULL, 0, NULL),
                ('E5', 'apple juice', 12500, 20, '2026-01-15 10:30:00', 0, 3.5);)"));
    }

    // The extra text is glued on right after the file path, so it must begin with a semicolon, as
    // in ";Mode=Read".
    platform::ConnectionPtr connect(const QString& extra = QString()) const
    {
        auto cn = std::make_shared<platform::Connection>();
        cn->Open(QStringLiteral("Jet OLEDB:Database Password='pw';Data Source=") + file + extra);
        return cn;
    }

    // Pass cn when a test needs BeginTrans and the saves of the recordset on the same connection.
    platform::RecordsetPtr open(const QString& sql = QStringLiteral("Select * from Items Order by Code"),
                                platform::LockTypeEnum lock = platform::adLockBatchOptimistic,
                                platform::ConnectionPtr cn = nullptr) const
    {
        auto rs = std::make_shared<platform::Recordset>();
        rs->Open(sql, cn ? cn : connect(), platform::adOpenStatic, lock);
        return rs;
    }

    // The codes of the rows shown, in order.
    static QStringList codes(platform::Recordset& rs)
    {
        QStringList out;
        const int code = rs.fieldIndex(QStringLiteral("Code"));
        for (int r = 0; r < rs.RecordCount(); ++r)
            out << rs.valueAt(r, code).toString();
        return out;
    }

    // One value straight from the file.
    platform::Variant stored(const QString& sql) const
    {
        // Reads the first column of the first row. An empty Variant comes back when the query
        // finds no row.
        platform::Recordset rs;
        rs.Open(sql, connect(), platform::adOpenStatic, platform::adLockReadOnly);
        return rs.isEOF() ? platform::Variant() : rs.Fields(0).Value();
    }

    QTemporaryDir dir;
    QString file;
};

// Expects the statement to raise a platform::Error with the number.
#define EXPECT_ERROR(statement, expected)                                                                              \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "no error raised, expected " << (expected);                                               \
        } catch (const platform::Error& e) {                                                                           \
            EXPECT_EQ(e.number(), (expected)) << e.description().toStdString();                                        \
        }                                                                                                              \
    } while (false)
