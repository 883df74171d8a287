#pragma once

#include "common/clsError.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/Regional.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>

#include <gtest/gtest.h>

// A program folder with the server's data paths in it, the error log in trace mode 2, scripted message boxes
// and the U.S. English profile; everything program-wide is released again afterwards.
class StoreTest : public ::testing::Test {
protected:
    testing_support::ProgramFolder folder;
    testing_support::ScriptedPrompts prompts;

    void SetUp() override
    {
        platform::Regional::setCurrent(platform::Regional::enUS());
        common::ReleaseErrorHandler();
        marlbeck::ClearProgramPaths();
        marlbeck::setDataPath(folder.dataPath());
        marlbeck::setSettingsFilePath(folder.file("Data/Corda.ini"));
        marlbeck::setPolicyFilePath(folder.file("Data/Default.chr"));
        common::ErrorHandler().setErrorPath(folder.file("Data/Error.log"));
        common::ErrorHandler().setTraceMode(common::LogOnly);
    }

    void TearDown() override
    {
        marlbeck::ReleaseAppOptions();
        marlbeck::ReleaseCurrentPolicy();
        common::ReleaseErrorHandler();
        marlbeck::ClearProgramPaths();
        platform::Regional::setCurrent(platform::Regional::enUS());
    }

    // A key as the file holds it; "<missing>" when it is not there.
    QString stored(const QString& relative, const QString& section, const QString& key) const
    {
        return platform::Profile::getString(folder.file(relative), section, key, QStringLiteral("<missing>"), 4096);
    }
    QString settings(const QString& section, const QString& key) const
    {
        return stored("Data/Corda.ini", section, key);
    }
    QString policy(const QString& section, const QString& key) const
    {
        return stored("Data/Default.chr", section, key);
    }

    QByteArray errorLog() const { return folder.read("Data/Error.log"); }
    void clearErrorLog() const { QFile::remove(folder.file("Data/Error.log")); }
};
