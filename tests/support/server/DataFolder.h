#pragma once

#include "platform/data/Connection.h"
#include "tests/support/ProgramFolder.h"

#include <QList>
#include <QString>

namespace testing_support {

// A temporary program folder with a fresh default data folder (built by the server's own builder), and the
// server's data paths pointing into it while alive: DataPath, DatabasePath, SettingsFilePath, PolicyFilePath
// (Default.chr), RecoveryFilePath and ErrorLogPath. Tests that use it link the server foundation.
class DataFolder : public ProgramFolder {
public:
    DataFolder();
    ~DataFolder();

    QString databasePath() const { return dataPath() + "Corda.mdb"; }
    // A connection of its own to Corda.mdb (for seeding rows and checking what reached the file).
    platform::ConnectionPtr open() const;
    // Runs one statement on Corda.mdb ("?" for each parameter).
    void exec(const QString& sql, const QList<platform::Variant>& parameters = {}) const;
    // The first column of the first row of a query, or an empty value without rows.
    platform::Variant scalar(const QString& sql, const QList<platform::Variant>& parameters = {}) const;
};

} // namespace testing_support
