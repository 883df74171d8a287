// The server's reading as a fuzz target: the bytes a workstation's connection hands over, cut into the messages they
// hold and each framed one parsed as the main window does. Every byte is kept, in order, and nothing raises.
#include "common/Protocol.h"
#include "platform/runtime/Text.h"
#include "server/shell/clsServerProtocol.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

marlbeck::clsServerProtocol& protocol()
{
    static int argc = 1;
    static char name[] = "fuzz_server_read";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static marlbeck::clsServerProtocol instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("CAFE_DRY_RUN", "1", 1);
    protocol();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    marlbeck::clsServerProtocol& p = protocol();
    const QString read = platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList parts = common::Protocol::SplitReceivedFromWorkstation(read);
    if (parts.join(QString()) != read)
        abort();
    for (const QString& part : parts) {
        if (!p.IsMessage(part))
            p.ParseSignal(part);
    }
    return 0;
}
