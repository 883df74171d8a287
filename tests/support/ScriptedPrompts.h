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
        QString kind; // "msgbox", "input", "file", "files", "color", "print"
        QString prompt;
        QString title;
        int style = 0; // a colour dialog: the colour it opened on
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void answerMsgBox(int answer) { m_msgAnswers.enqueue({answer, {}}); }
    // The next message box stays open while `meanwhile` runs, as a real box lets any event run (the operator
    // quitting from the tray, a workstation's message): marked as events running inside a handler, and what was
    // released meanwhile is deleted by the box's loop, as a real box's loop deletes it. Then it answers.
    void answerMsgBoxAfter(std::function<void()> meanwhile, int answer)
    {
        m_msgAnswers.enqueue({answer, std::move(meanwhile)});
    }
    void answerInput(const QString& text) { m_inputAnswers.enqueue(text); }
    void answerFile(const std::optional<QString>& path) { m_fileAnswers.enqueue(path); }
    void answerColor(const std::optional<quint32>& color) { m_colorAnswers.enqueue(color); }
    void answerFiles(const std::optional<QStringList>& paths) { m_filesAnswers.enqueue(paths); }
    void answerPrint(const std::optional<platform::PrintChoice>& choice) { m_printAnswers.enqueue(choice); }

    const QList<Shown>& shown() const { return m_shown; }
    // The message boxes only.
    QList<Shown> messages() const;
    void clear() { m_shown.clear(); }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> fileDialog(const platform::FileRequest& request) override;
    std::optional<QStringList> fileDialogMultiple(const platform::FileRequest& request) override;
    std::optional<quint32> colorDialog(quint32 initialOleColor) override;
    std::optional<platform::PrintChoice> printDialog(const platform::PrintRequest& request) override;
    void beep() override { ++m_beeps; }
    // The warning sounds asked for so far.
    int beeps() const { return m_beeps; }

private:
    QList<Shown> m_shown;
    struct Answer {
        int answer;
        std::function<void()> meanwhile;
    };
    QQueue<Answer> m_msgAnswers;
    QQueue<QString> m_inputAnswers;
    QQueue<std::optional<QString>> m_fileAnswers;
    QQueue<std::optional<quint32>> m_colorAnswers;
    QQueue<std::optional<QStringList>> m_filesAnswers;
    QQueue<std::optional<platform::PrintChoice>> m_printAnswers;
    int m_beeps = 0;
};

} // namespace testing_support
