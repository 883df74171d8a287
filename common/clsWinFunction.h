#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace common {

// The operating-system services both programs need beyond windows and sockets: ending the session, keeping a
// window on top, blocking the system keys, copying a file, this machine's name and address, and waiting.
// Holds only the messages of the name and address lookups, each shown once.
class clsWinFunction {
public:
    // Ends the session as the flags say: 0 log off, 1 shut down, 2 restart, 4 forced log off. A refused
    // session end is not reported.
    void ExitWindows(qint32 ExitConst);
    // Puts the window in the topmost layer without moving or sizing it.
    void OnTopMost(QWidget* hwnd);
    // True blocks the system key combinations (Ctrl+Alt+Del, task switching), False releases them.
    void DisabledCtrlAltDel(bool Disabled);
    void CopyFile(const QString& from_file, const QString& to_file);
    // This computer's host name as the system gives it, also when no hosts file or name service knows it (a fresh
    // install, a container): the machine is known by that name all the same. An empty text when it cannot be told.
    QString MachineName();
    // This computer's address in dotted decimal, from its host name's addresses; an empty text when the host name
    // cannot be told or resolved.
    QString MachineIP();
    // What a lookup of the name or address found wrong, shown once: "Windows Sockets error n" when the name cannot
    // be told, "Winsock.dll is not responding." when it does not resolve. Each text is shown once while this object
    // lives, so that a workstation asked for its identity again and again is not covered by a stack of boxes; the
    // lookups show nothing themselves, so that what asked for them (an identification) is not held by a box.
    void ShowNotice();
    // Blocks the calling thread; no window of the program reacts meanwhile.
    void Delay(qint32 miliseconds);

private:
    // The host name, trimmed, and its addresses (none when it does not resolve); the notice kept when either fails.
    QString HostName(QStringList* addresses);

    QString m_notice;
    QStringList m_shown;
};

// The program-wide helper, created at first use; ReleaseWinHelper ends it (the client does when its lock screen
// unloads) and a later use creates a new one.
clsWinFunction& WinHelper();
void ReleaseWinHelper();

} // namespace common
