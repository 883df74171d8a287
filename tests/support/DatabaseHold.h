#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testing_support {

// Another program holding a database file in an exclusive transaction, until `release` or the end of the object:
// nothing can read or write it meanwhile.
class DatabaseHold {
public:
    explicit DatabaseHold(const QString& file)
    {
        if (sqlite3_open(QFile::encodeName(file).constData(), &m_other) != SQLITE_OK ||
            sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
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
