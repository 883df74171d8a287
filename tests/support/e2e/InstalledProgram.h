#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

// Whether a process has ended, or ends within the time given. One that ended while the test waited for something
// else counts: its end was read then, and a wait for an end already read returns false at once.
bool ended(QProcess& process, int timeoutMs);

// One of the programs as a person installs it: its built executable copied into a temporary program folder of
// its own, beside a "Data" folder. It runs with its lock and runtime folders in that program folder, so that it
// never meets another copy of itself, as a dry run (its session ends are only reported), and ends with the test.
class InstalledProgram {
public:
    ~InstalledProgram();
    InstalledProgram(const InstalledProgram&) = delete;
    InstalledProgram& operator=(const InstalledProgram&) = delete;

    // The executable was built and copied, and the folder is ready.
    bool valid() const { return m_valid; }
    QString filePath(const QString& relative) const { return m_folder.filePath(relative); }
    QString dataPath() const { return filePath(QStringLiteral("Data")); }

    // Starts the program on an X display, or offscreen for an empty display name; false when it did not start.
    bool start(const QString& display);
    // Another start of the same installation, in a process of the caller's; `overrides` replace variables of the
    // environment it is given (another TMPDIR, say).
    void startIn(QProcess& process, const QString& display,
                 const QProcessEnvironment& overrides = QProcessEnvironment()) const;
    // Asks the program to end, then kills it if it will not.
    void stop();
    // Kills it at once (SIGKILL: nothing is closed) and waits for it to be gone.
    bool kill();
    QProcess& process() { return m_process; }
    QProcess::ProcessState state() const { return m_process.state(); }

    // The starts that follow run the program as a machine of that host name: in a namespace of host names of its
    // own, so that the name of the machine the tests run on is not touched (empty: this machine's own name). A start
    // where no such namespace may be had ends at once with NoOwnName.
    void setHostName(const QString& name) { m_hostName = name; }
    static constexpr int NoOwnName = 77;
    // Whether a program can be started under a host name of its own here.
    static bool canNameAMachine();

protected:
    // `built`: the executable's path in the build folder beside the tests' ("server/Marlbeck");
    // `channels`: where its output goes.
    InstalledProgram(const QString& built, QProcess::ProcessChannelMode channels);

    bool m_valid = false;

private:
    QTemporaryDir m_folder;
    QString m_name;
    QProcess::ProcessChannelMode m_channels;
    QProcess m_process;
    QString m_hostName;
};

} // namespace e2e
