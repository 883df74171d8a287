/*
 * Plays the user's part for the program's prompts. Each call first adds an entry to one shared
 * list, which keeps the order across kinds, then takes the oldest answer from the queue of its own
 * kind. Clearing the list leaves the queued answers in place.
 */
#include "tests/support/ScriptedPrompts.h"

#include "platform/runtime/EventNesting.h"

#include <QCoreApplication>

namespace testing_support {

ScriptedPrompts::ScriptedPrompts()
{
    platform::Prompts::install(this);
}
ScriptedPrompts::~ScriptedPrompts()
{
    platform::Prompts::install(nullptr);
}

QList<ScriptedPrompts::Shown> ScriptedPrompts::messages() const
{
    QList<Shown> out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("msgbox"))
            out << s;
    return out;
}

int ScriptedPrompts::msgBox(const QString& prompt, int style, const QString& title)
{
    m_shown << Shown{QStringLiteral("msgbox"), prompt, title, style};
    if (!m_msgAnswers.isEmpty()) {
        // Taken off the queue before `meanwhile` runs, so a message box opened inside it gets the
        // next answer, not this one.
        const Answer a = m_msgAnswers.dequeue();
        if (a.meanwhile) {
            const platform::EventNesting::Scope open;
            a.meanwhile();
            // Posted deletions wait for an event loop, and none runs here, so they are delivered
            // by hand while the scope is still open.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return a.answer;
    }
    // The low three bits choose the button set; the higher ones don't affect the answer: 0x24
    // gives 4.
    switch (style & 0x7) {
    case platform::Msg::OKCancel:
        return platform::Msg::OK;
    case platform::Msg::AbortRetryIgnore:
        return platform::Msg::Abort;
    case platform::Msg::YesNoCancel:
    case platform::Msg::YesNo:
        return platform::Msg::Yes;
    case platform::Msg::RetryCancel:
        return platform::Msg::Retry;
    default:
        return platform::Msg::OK;
    }
}

QString ScriptedPrompts::inputBox(const QString& prompt, const QString& title, const QString&)
{
    m_shown << Shown{QStringLiteral("input"), prompt, title, 0};
    return m_inputAnswers.isEmpty() ? QString() : m_inputAnswers.dequeue();
}

std::optional<QString> ScriptedPrompts::fileDialog(const platform::FileRequest& request)
{
    // The entry's fields are reused: `prompt` holds the filter, and `style` is 1 for a save and 0
    // for an open.
    m_shown << Shown{QStringLiteral("file"), request.filter, request.title, request.save ? 1 : 0};
    return m_fileAnswers.isEmpty() ? std::nullopt : m_fileAnswers.dequeue();
}

std::optional<QStringList> ScriptedPrompts::fileDialogMultiple(const platform::FileRequest& request)
{
    m_shown << Shown{QStringLiteral("files"), request.filter, request.title, 0};
    return m_filesAnswers.isEmpty() ? std::nullopt : m_filesAnswers.dequeue();
}

std::optional<platform::PrintChoice> ScriptedPrompts::printDialog(const platform::PrintRequest& request)
{
    // Here `style` carries the page count.
    m_shown << Shown{QStringLiteral("print"), QString(), request.title, request.pageCount};
    return m_printAnswers.isEmpty() ? std::nullopt : m_printAnswers.dequeue();
}

std::optional<quint32> ScriptedPrompts::colorDialog(quint32 initialOleColor)
{
    m_shown << Shown{QStringLiteral("color"), QString(), QString(), int(initialOleColor)};
    return m_colorAnswers.isEmpty() ? std::nullopt : m_colorAnswers.dequeue();
}

} // namespace testing_support
