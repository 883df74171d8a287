// The client's reading as a fuzz target: the bytes a socket hands over, through the splitter and the command
// handling, on a lock screen without windows. A read that is not all framed messages is chat and must never unlock.
#include "fuzz/StandInLockScreen.h"

#include "common/Protocol.h"
#include "common/clsError.h"
#include "platform/runtime/Text.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Client {
    Client() { common::setErrorLogPathValue(dir.filePath(QStringLiteral("Error.log"))); }
    QTemporaryDir dir;
    fuzzing::StandInLockScreen screen{dir.path()};
};

Client& client()
{
    static int argc = 1;
    static char name[] = "fuzz_client_read";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Client instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No session end, no program start: the stand-in records them; the environment says so to the real ones too.
    setenv("CAFE_DRY_RUN", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    client();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Client& c = client();
    const QString read = platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    c.screen.ShowLock();
    c.screen.chats.clear();
    c.screen.connection->HandleRead(read);
    // Chat is never a command: a read with any text outside frames is shown whole and unlocks nothing.
    if (!common::Protocol::IsFramed(read) && (!c.screen.Locked() || c.screen.chats != QStringList{read}))
        abort();
    // The log grows by a line a read at most: truncate it so that a long run does not fill the disk.
    QFile::resize(c.dir.filePath(QStringLiteral("Error.log")), 0);
    return 0;
}
