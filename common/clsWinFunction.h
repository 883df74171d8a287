#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace common {

// The operating-system services both programs need beyond windows and sockets: ending the session, keeping a
// window on top, blocking the system keys, copying a file, this machine's name and address, and waiting.
// Holds no state.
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
    // This computer's host name; an empty text, after a message, when it cannot be told or resolved.
    QString MachineName();
    // This computer's address in dotted decimal; an empty text, after a message, when the host name cannot be
    // told or resolved.
    QString MachineIP();
    // Blocks the calling thread; no window of the program reacts meanwhile.
    void Delay(qint32 miliseconds);

private:
    // The host name, trimmed, when it resolves; else the message and an empty text.
    QString ResolvedHostName(QStringList* addresses);
};

// The program-wide helper, created at first use; ReleaseWinHelper ends it (the client does when its lock screen
// unloads) and a later use creates a new one.
clsWinFunction& WinHelper();
void ReleaseWinHelper();

} // namespace common
