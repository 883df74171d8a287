#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace testing_support {

// Sets (or, with nothing, removes) an environment variable for one test and puts it back afterwards.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<QByteArray> value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

} // namespace testing_support
