/*
 * Prepares tests of the recovery file: each starts with cleared program paths, its own file
 * locations and a fresh error handler, and TearDown clears these again. A test seeds the file with
 * writeFile(), works through rec, and reads the outcome with file() and errorLog().
 */
#pragma once

#include "server/foundation/ProgramPaths.h"
#include "server/monitor/clsRecovery.h"

#include "common/clsError.h"
#include "platform/runtime/Regional.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

// A recovery file in a folder of its own, with the error log beside it in log-only mode, read in US settings.
class RecoveryFileFixture : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    marlbeck::clsRecovery rec;

    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        // Clearing must come before the two paths are set, or it would drop them.
        marlbeck::ClearProgramPaths();
        marlbeck::setRecoveryFilePath(folder.file("Data/Recovery.log"));
        common::ReleaseErrorHandler();
        marlbeck::setErrorLogPath(folder.file("Data/Error.log"));
        common::ErrorHandler().setTraceMode(common::LogOnly);
    }
    void TearDown() override
    {
        // Set again in case a test switched the settings.
        platform::Regional::setCurrent(platform::Regional::enUS());
        common::ReleaseErrorHandler();
        marlbeck::ClearProgramPaths();
    }

    QByteArray file() const { return folder.read("Data/Recovery.log"); }
    void writeFile(const QByteArray& text) const { folder.write("Data/Recovery.log", text); }
    QByteArray errorLog() const { return folder.read("Data/Error.log"); }
};
