#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Message-box styles and answers with the runtime's values, so they combine as the system writes them
// (vbYesNo + vbQuestion).
namespace Msg {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
} // namespace Msg

// What a file dialog is asked for: the runtime's filter text ("Pictures|*.bmp;*.jpg|All|*.*").
struct FileRequest {
    QString title;
    QString filter;
    QString initialFolder;
    QString fileName;
    bool save = false;
};

// What a print dialog is asked for.
struct PrintRequest {
    QString title;
    int pageCount = 0; // 0 when unknown
};

// What the operator chose in a print dialog.
struct PrintChoice {
    QString printerName; // empty: the default printer
    QString outputFile;  // not empty: a PDF file in place of paper
    int copies = 1;
    int fromPage = 0; // 0 and 0: every page
    int toPage = 0;
};

// Every message box, input box, file and colour dialog of both programs goes through here: real dialogs in
// the programs (the window layer's DialogPrompts), a scripted double in tests. Logic asks the operator
// through this interface without knowing of windows.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Returns one of the Msg answers.
    virtual int msgBox(const QString& prompt, int style = Msg::OKOnly, const QString& title = QString()) = 0;
    // The typed text; an empty text when cancelled, as the runtime's input box does.
    virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString()) = 0;
    // The chosen path, nothing when cancelled.
    virtual std::optional<QString> fileDialog(const FileRequest& request) = 0;
    // The chosen paths of a file dialog that allows several files at once, nothing when cancelled.
    virtual std::optional<QStringList> fileDialogMultiple(const FileRequest& request) = 0;
    // The chosen colour as an RGB OLE colour (&H00BBGGRR), nothing when cancelled.
    virtual std::optional<quint32> colorDialog(quint32 initialOleColor) = 0;
    // The printer, copies and pages chosen, nothing when cancelled.
    virtual std::optional<PrintChoice> printDialog(const PrintRequest& request) = 0;
    // The system's warning sound.
    virtual void beep() {}

    // The installed prompts; with none, an unattended stand-in that takes a message box's first button,
    // cancels every other prompt and notes what it answered on the diagnostic output.
    static Prompts& current();
    // Installs the prompts of the whole program (the window layer's dialogs, a test's script); nullptr
    // uninstalls. Not owned.
    static void install(Prompts* prompts);
};

// Shorthand for Prompts::current().msgBox.
inline int MsgBox(const QString& prompt, int style = Msg::OKOnly, const QString& title = QString())
{
    return Prompts::current().msgBox(prompt, style, title);
}

} // namespace platform
