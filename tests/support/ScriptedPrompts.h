#pragma once

#include "platform/runtime/Prompts.h"

#include <QList>
#include <QQueue>

#include <functional>

namespace testing_support {

// Answers every prompt from a queue and records what the program asked; installs itself while alive.
// With nothing queued a message box takes its first button and the other prompts are cancelled.
class ScriptedPrompts : public platform::Prompts {
public:
    struct Shown {
        QString kind; // "msgbox", "input", "file", "color"
        QString prompt;
        QString title;
        int style = 0;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void answerMsgBox(int answer) { m_msgAnswers.enqueue(answer); }
    void answerInput(const QString& text) { m_inputAnswers.enqueue(text); }
    void answerFile(const std::optional<QString>& path) { m_fileAnswers.enqueue(path); }
    void answerColor(const std::optional<quint32>& color) { m_colorAnswers.enqueue(color); }
    // What happens while the next message box is open, before it is answered (a real box lets the program's
    // events run): each queued action serves one box.
    void whileAsked(std::function<void()> action) { m_whileAsked.enqueue(std::move(action)); }

    const QList<Shown>& shown() const { return m_shown; }
    // The message boxes only.
    QList<Shown> messages() const;
    void clear() { m_shown.clear(); }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> fileDialog(const platform::FileRequest& request) override;
    std::optional<quint32> colorDialog(quint32 initialOleColor) override;

private:
    QList<Shown> m_shown;
    QQueue<int> m_msgAnswers;
    QQueue<QString> m_inputAnswers;
    QQueue<std::optional<QString>> m_fileAnswers;
    QQueue<std::optional<quint32>> m_colorAnswers;
    QQueue<std::function<void()>> m_whileAsked;
};

} // namespace testing_support
