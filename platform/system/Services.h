#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::system {

// Starting other programs: the text editor for a file ($VISUAL, else a desktop text editor).
class Programs {
public:
    virtual ~Programs() = default;
    // Starts the editor on the file, or on a new text when the file is empty; false when it could not be started.
    virtual bool startEditor(const QString& file);
    // Starts a program detached; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments = {});
};

// The program-wide service; tests install a recording double (not owned), nullptr restores the real one.
Programs& programs();
void installPrograms(Programs* service);

// The ways a login session ends.
enum class SessionEnd { LogOff, ShutDown, Restart, ForcedLogOff };

// Ending the login session through logind and systemd. With CI set or CAFE_DRY_RUN=1 in the environment it
// runs nothing and only reports what it would run, so that no test or CI run ends a session or powers off.
class Session {
public:
    virtual ~Session() = default;
    // Asks for the session end; true when the request was handed on (or, in a dry run, reported).
    virtual bool end(SessionEnd how);

    // True when the environment asks for a dry run: CI set, or CAFE_DRY_RUN set to anything but "0".
    virtual bool dryRun() const;
    // The command that ends the session that way: program first, then its arguments.
    virtual QStringList command(SessionEnd how) const;
    // What the last dry run would have done; empty before the first one.
    QString lastReport() const { return m_lastReport; }

protected:
    // Starts the command detached; false when it could not be started.
    virtual bool run(const QStringList& command);

private:
    QString m_lastReport;
};

Session& session();
void installSession(Session* service);

// This computer's name and IPv4 addresses.
class Host {
public:
    virtual ~Host() = default;
    // The host name; empty on failure, with the system's error number in *error.
    virtual QString hostName(int* error = nullptr);
    // The IPv4 addresses the resolver gives for a name, in its order; empty when the name has no entry.
    virtual QStringList addressesOf(const QString& name);
    // The IPv4 addresses of the interfaces that are up, in interface order.
    virtual QStringList localAddresses();
};

// The first address that is not a loopback one, looked for in the name's addresses and then in the
// interfaces' ones (a Debian host name resolves to 127.0.1.1, which no other machine can reach); the first
// of the name's addresses when every address is a loopback one; empty when there is none at all.
QString firstNonLoopbackIPv4(const QStringList& resolved, const QStringList& local);

Host& host();
void installHost(Host* service);

// Copying files.
class Files {
public:
    virtual ~Files() = default;
    // Copies the file; a target that is a folder receives it under its own name, an existing target file is
    // replaced. The target is written whole or not at all. False when the copy failed.
    virtual bool copy(const QString& from, const QString& to);
};

Files& files();
void installFiles(Files* service);

// One running instance of a program per user: a lock file, and a local socket on which a second start
// asks the running instance to come to the front.
class Instance {
public:
    Instance();
    virtual ~Instance();
    // Takes the program's lock under the key; false when another instance holds it.
    virtual bool claim(const QString& key);
    // Asks the instance that holds the key's lock to come to the front; false when it could not be reached.
    virtual bool activateRunning(const QString& key);
    // What this instance does when a second start asks it to come to the front.
    virtual void setActivationHandler(std::function<void()> handler);
    // Gives the lock back; a later start (or claim) can take it.
    virtual void release();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

Instance& instance();
void installInstance(Instance* service);

} // namespace platform::system
