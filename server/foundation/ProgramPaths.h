#pragma once

#include <QString>

namespace marlbeck {

// The server's program-wide data paths. The start-up sets them once (the rate policy editor later moves
// PolicyFilePath); the foundation classes read them at each use, so they live at the foundation's level.
// Each is empty until it is set.
QString DataPath();         // the program folder followed by "/Data/"
QString DatabasePath();     // DataPath + "Corda.mdb"
QString SettingsFilePath(); // DataPath + "Corda.ini"
QString PolicyFilePath();   // DataPath + the policy in force + ".chr"
QString RecoveryFilePath(); // DataPath + "Recovery.log"
QString ErrorLogPath();     // DataPath + "Error.log"; the very value the error tracer's ErrorPath holds

void setDataPath(const QString& path);
void setDatabasePath(const QString& path);
void setSettingsFilePath(const QString& path);
void setPolicyFilePath(const QString& path);
void setRecoveryFilePath(const QString& path);
void setErrorLogPath(const QString& path);

// Empties every path.
void ClearProgramPaths();

} // namespace marlbeck
