#pragma once

#include "common/clsError.h"
#include "tests/support/server/DataFolder.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// A fresh default data folder, the error trace writing to its Error.log (mode 2) and scripted prompts.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override { common::ErrorHandler().setTraceMode(common::LogOnly); }
    void TearDown() override { common::ReleaseErrorHandler(); }

    // The procedure texts of the lines of Error.log.
    QStringList traced() const
    {
        QStringList out;
        QFile f(data.dataPath() + "Error.log");
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QString::fromLatin1(line).split('\t').value(3);
        return out;
    }

    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
};
