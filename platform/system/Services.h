#pragma once

#include <QString>
#include <QStringList>

namespace platform::system {

// Starting other programs: the text editor for a file ($VISUAL, else a desktop text editor).
class Programs {
public:
    virtual ~Programs() = default;
    // Starts the editor on the file; false when it could not be started.
    virtual bool startEditor(const QString& file);
    // Starts a program detached; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments = {});
};

// The program-wide service; tests install a recording double (not owned), nullptr restores the real one.
Programs& programs();
void installPrograms(Programs* service);

} // namespace platform::system
