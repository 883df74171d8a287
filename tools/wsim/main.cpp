// wsim: runs simulated workstations against a Marlbeck server, by hand. Each connects, identifies itself,
// answers identity and reconnect requests and prints every command, status and chat text that reaches it;
// nothing it receives is carried out. Lines typed on the standard input go out as chat from the first
// workstation, each followed by its identification, as the client sends them.
#include "tools/wsim/Workstation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

QTextStream& out()
{
    // Built on first use and shared by all reports, so their text leaves through one buffer in
    // order; Qt::endl flushes it at each line.
    static QTextStream stream(stdout);
    return stream;
}

// Long or binary texts are shown shortened, with their size.
QString shown(const QString& text)
{
    QString s = text.left(120);
    // Line breaks and other control characters become dots so that one message stays on one output
    // line; this changes the copy, not the recorded text.
    for (QChar& c : s)
        if (c.unicode() < 32)
            c = QChar(u'.');
    // The size comes from the full text: 130 characters show as the first 120 followed by "...
    // (130 characters)".
    return text.size() > 120 ? s + QStringLiteral("... (%1 characters)").arg(text.size()) : s;
}

// The command line's options.
struct Options {
    QCommandLineOption host{{"s", "server"}, "Server address (default 127.0.0.1).", "host", "127.0.0.1"};
    QCommandLineOption port{{"p", "port"}, "Server port (default 3114).", "port", "3114"};
    QCommandLineOption count{{"n", "count"}, "Number of workstations (default 1).", "count", "1"};
    QCommandLineOption name{"name", "Machine name; with several workstations the prefix of NAME001, NAME002, ...",
                            "name", "WSIM"};
    QCommandLineOption address{"ip",
                               "Machine address sent with the identification (default 127.0.0.1; with several "
                               "workstations 10.0.x.y).",
                               "address"};
    QCommandLineOption chat{"chat", "Chat text each workstation sends once it is connected.", "text"};
    QCommandLineOption joined{"joined", "Send the chat and the identification in one write."};
    QCommandLineOption garbage{"garbage", "Random bytes each workstation sends once it is connected.", "bytes"};
    QCommandLineOption seconds{"seconds", "End after this many seconds (default: run until interrupted).", "seconds"};
    QCommandLineOption quiet{{"q", "quiet"}, "Print only the summary at the end."};
    QCommandLineParser parser;

    void parse(const QCoreApplication& app)
    {
        parser.setApplicationDescription(
            QStringLiteral("Simulated workstations speaking the workstation client's side of the protocol."));
        parser.addHelpOption();
        parser.addOptions({host, port, count, name, address, chat, joined, garbage, seconds, quiet});
        // On --help or an unknown option process ends the program itself, so parse returns with
        // known options. Their numbers are still text and are converted where they are used.
        parser.process(app);
    }
};

// Workstation i of n, reporting what happens to it unless quiet.
std::unique_ptr<wsim::Workstation> makeWorkstation(const Options& o, int i, int n)
{
    const QCommandLineParser& p = o.parser;
    // A single workstation carries the bare name, WSIM by default; three of them become WSIM001 to
    // WSIM003.
    const QString machine = n == 1 ? p.value(o.name) : wsim::Fleet::nameOf(p.value(o.name), i);
    const QString ip = p.isSet(o.address) ? p.value(o.address)
                       : n == 1           ? QStringLiteral("127.0.0.1")
                                          : wsim::Fleet::addressOf(QStringLiteral("10.0."), i);
    auto ws = std::make_unique<wsim::Workstation>(machine, ip);
    // The slots keep this plain pointer because the unique_ptr is handed to the caller; the
    // workstation itself stays at its address, and its connections end with it.
    wsim::Workstation* w = ws.get();
    const bool isQuiet = p.isSet(o.quiet);
    const auto say = [w, isQuiet](const QString& what) {
        if (!isQuiet)
            out() << "[" << w->machineName() << "] " << what << Qt::endl;
    };
    // Runs on each established connection, so chat and random bytes go out again after a
    // reconnection. The identification has been sent by then. The options are captured by
    // reference and must outlive the workstation.
    QObject::connect(w, &wsim::Workstation::Connected, w, [=, &o, &p] {
        say(QStringLiteral("connected, identified as %1 %2").arg(w->machineName(), w->machineIP()));
        if (p.isSet(o.chat)) {
            if (p.isSet(o.joined))
                w->sendChatJoined(p.value(o.chat));
            else
                w->sendChat(p.value(o.chat));
        }
        if (p.isSet(o.garbage)) {
            // Text that is no number converts to 0 and gives an empty array; the upper bound is 64
            // << 20 = 67108864 bytes.
            QByteArray bytes(qBound(0, p.value(o.garbage).toInt(), 64 << 20), '\0');
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            w->sendBytes(bytes);
        }
    });
    QObject::connect(w, &wsim::Workstation::MessageArrived, w,
                     [=](const QString& m) { say(QStringLiteral("received %1").arg(shown(m))); });
    QObject::connect(w, &wsim::Workstation::ClosedByServer, w, [=] { say(QStringLiteral("closed by the server")); });
    QObject::connect(w, &wsim::Workstation::Failed, w, [=](qint32 number, const QString& text) {
        say(QStringLiteral("error %1 %2").arg(number).arg(text));
    });
    return ws;
}

void printSummary(const std::vector<std::unique_ptr<wsim::Workstation>>& fleet)
{
    int connected = 0, asked = 0, commands = 0, chats = 0;
    for (const auto& ws : fleet) {
        // Counts workstations that ever connected, including those whose connection has since
        // closed, unlike Fleet::connectedCount.
        connected += ws->connections() > 0 ? 1 : 0;
        asked += ws->identityRequests() > 0 ? 1 : 0;
        commands += int(ws->commands().size());
        chats += int(ws->chats().size());
    }
    out() << QStringLiteral("%1 workstations: %2 connected, %3 asked for their identity, %4 commands, %5 chat texts")
                 .arg(fleet.size())
                 .arg(connected)
                 .arg(asked)
                 .arg(commands)
                 .arg(chats)
          << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wsim"));
    // Declared before the fleet so that it is destroyed after it: the workstations' slots refer to
    // it.
    Options options;
    options.parse(app);
    const QCommandLineParser& parser = options.parser;

    const int n = qBound(1, parser.value(options.count).toInt(), 30000);
    std::vector<std::unique_ptr<wsim::Workstation>> fleet;
    for (int i = 0; i < n; ++i)
        fleet.push_back(makeWorkstation(options, i, n));
    for (const auto& ws : fleet)
        ws->connectTo(parser.value(options.host), parser.value(options.port).toInt());

    // Typed lines go out as chat from the first workstation.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[4096];
        if (!std::fgets(line, sizeof line, stdin)) {
            // At its end the input keeps reporting itself readable, so a notifier left on would
            // fire without pause.
            input.setEnabled(false); // end of input: keep running
            return;
        }
        // Trimming removes the line break that fgets keeps, and a blank line then sends nothing.
        // While the first workstation is not connected, typed text is dropped, since sendText
        // returns false.
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty())
            fleet.front()->sendChat(text);
    });

    if (parser.isSet(options.seconds))
        QTimer::singleShot(qMax(0, parser.value(options.seconds).toInt()) * 1000, &app, &QCoreApplication::quit);
    // Connecting, reading and the timers all happen inside exec; the summary follows while the
    // workstations and their records still exist.
    const int rc = app.exec();
    printSummary(fleet);
    return rc;
}
