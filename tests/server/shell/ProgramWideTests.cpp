// One release of the program leaves nothing of it alive: no object, no window, no open database file.
#include "common/clsError.h"
#include "common/clsMultiMedia.h"
#include "common/clsWinFunction.h"
#include "controls/toolbar/modTbrIFceComp.h"
#include "platform/runtime/ProgramWide.h"
#include "server/foundation/ProgramPaths.h"
#include "server/foundation/clsDBFunction.h"
#include "server/foundation/clsOptions.h"
#include "server/foundation/clsPolicy.h"
#include "server/monitor/clsPCs.h"
#include "server/monitor/clsWorkstation.h"
#include "server/shell/ProgramForms.h"
#include "server/shell/basMain.h"
#include "server/shell/clsCore.h"
#include "server/shell/clsPassword.h"
#include "server/shell/clsServerProtocol.h"
#include "server/shell/frmLogIn.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/server/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace marlbeck;

namespace {

// The files this process holds open, by their canonical paths.
QStringList openFiles()
{
    // Each entry under /proc/self/fd is a symbolic link from a descriptor number to what it has
    // open, so resolving the links lists the files held at this moment.
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System keeps links in the list whose targets are no ordinary files, such as pipes and
    // sockets. Those give an empty or useless path, which does no harm because callers look for
    // one known file.
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        files << QFileInfo(QFile::symLinkTarget(fds.filePath(fd))).canonicalFilePath();
    return files;
}

TEST(ProgramWide, OneReleaseLeavesNothingAliveAndNoDatabaseOpen)
{
    testing_support::DataFolder data;
    testing_support::ScriptedPrompts prompts;
    // Made canonical like the list from openFiles(), since a data folder reached through a link
    // would otherwise never compare equal.
    const QString database = QFileInfo(data.databasePath()).canonicalFilePath();

    common::ErrorHandler();
    common::SoundPlayer();
    common::WinHelper();
    AppOptions();
    CurrentPolicy();
    DbHelper();
    MenuState();
    OperatorSecurity();
    WorkstationList();
    PCs();
    SelectedPC().assign({1});
    ProtocolSender();
    InitMenuTable();
    controls::EnsurePaintEffects();
    forms::frmLogIn();
    // Without this check the test could pass without the database ever having been open, and its
    // absence after the release would prove nothing.
    ASSERT_TRUE(openFiles().contains(database)) << "the ledger, the table and the operator object hold it open";
    EXPECT_GE(platform::ProgramWide::alive().size(), 16);

    ReleaseProgram();

    EXPECT_EQ(platform::ProgramWide::alive(), QStringList());
    EXPECT_FALSE(openFiles().contains(database));
    EXPECT_EQ(DataPath(), QString());
    // InitMenuTable() gave entry 1 the number 1, so 0 shows that the table was emptied too.
    EXPECT_EQ(MenuTable()(1).MenuNumber, 0);
    EXPECT_EQ(forms::Loaded<frmLogIn>(), nullptr);
}

} // namespace
