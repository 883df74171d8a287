#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace platform {

// The register of the program's program-wide windows and objects. Each enrols its own release when it is
// first created and withdraws when it goes; releaseAll() releases everything that still exists, so no
// release can be forgotten. Windows go first (their unloading still uses the objects), each group newest
// first. The programs' own close releases in the order their descriptions give, and ends with this call.
class ProgramWide {
public:
    enum class Kind { Window, Object };

    static void enrol(const void* owner, const char* name, Kind kind, std::function<void()> release);
    static void withdraw(const void* owner);
    // Releases every window, then every object, each newest first; what a release creates anew is released too.
    static void releaseAll();
    // The names of what exists, oldest first (tests check that a reset leaves nothing).
    static QStringList alive();
};

// The holder of one program-wide object: created at its first use, released by the register or by its own
// release function. Holders are constant-initialised at namespace scope and do nothing at exit: an object
// still alive then ends with the process, as the programs' objects always have.
template <typename T> class ProgramObject {
public:
    constexpr explicit ProgramObject(const char* name) : m_name(name) {}
    ProgramObject(const ProgramObject&) = delete;
    ProgramObject& operator=(const ProgramObject&) = delete;

    // The object, created when there is none.
    T& operator()()
    {
        if (!m_object) {
            m_object = new T;
            ProgramWide::enrol(this, m_name, ProgramWide::Kind::Object, [this] { release(); });
        }
        return *m_object;
    }
    // The object if it exists; nothing is created.
    T* peek() const { return m_object; }
    // Deletes the object; the next use creates it afresh.
    void release()
    {
        if (T* object = std::exchange(m_object, nullptr)) {
            ProgramWide::withdraw(this);
            delete object;
        }
    }

private:
    const char* m_name;
    T* m_object = nullptr;
};

} // namespace platform
