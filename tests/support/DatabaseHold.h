#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testing_support {

// Another program holding a database file, until `release` or the end of the object. Exclusive: in an exclusive
// transaction, nothing can read or write it meanwhile. Reading: in a read transaction, so that a writer's
// transaction begins and writes but cannot commit.
class DatabaseHold {
public:
    enum Kind { Exclusive, Reading };

    explicit DatabaseHold(const QString& file, Kind kind = Exclusive)
    {
        const char* begin = kind == Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN; SELECT COUNT(*) FROM sqlite_master";
        if (sqlite3_open(QFile::encodeName(file).constData(), &m_other) != SQLITE_OK ||
            sqlite3_exec(m_other, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
            release();
    }
    ~DatabaseHold() { release(); }
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;

    bool holding() const { return m_other != nullptr; }
    void release()
    {
        if (!m_other)
            return;
        sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_other);
        m_other = nullptr;
    }

private:
    sqlite3* m_other = nullptr;
};

} // namespace testing_support
