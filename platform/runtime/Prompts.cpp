/*
 * Hands each caller of current() the installed prompts, or a shared fallback that answers without
 * an operator. install() only swaps a pointer, so a change takes effect at the next current()
 * call.
 */
#include "platform/runtime/Prompts.h"

#include <QDebug>

namespace platform {

namespace {
Prompts* g_installedPrompts = nullptr;

// What answers when no window layer installed its dialogs (a tool without windows, a test without a script).
class UnattendedPrompts : public Prompts {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        qWarning().noquote() << "unattended message box:" << title << "-" << prompt;
        // The low three bits are the button set; icon and default-button flags drop out, so YesNo
        // + Question + DefaultButton2 (292) leaves 4 and answers Yes.
        switch (style & 0x7) {
        case Msg::OKCancel:
            return Msg::OK;
        case Msg::AbortRetryIgnore:
            return Msg::Abort;
        case Msg::YesNoCancel:
        case Msg::YesNo:
            return Msg::Yes;
        case Msg::RetryCancel:
            return Msg::Retry;
        default:
            return Msg::OK;
        }
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    std::optional<QString> fileDialog(const FileRequest&) override { return std::nullopt; }
    std::optional<QStringList> fileDialogMultiple(const FileRequest&) override { return std::nullopt; }
    std::optional<quint32> colorDialog(quint32) override { return std::nullopt; }
    std::optional<PrintChoice> printDialog(const PrintRequest&) override { return std::nullopt; }
};
} // namespace

Prompts& Prompts::current()
{
    static UnattendedPrompts unattended;
    return g_installedPrompts ? *g_installedPrompts : unattended;
}

void Prompts::install(Prompts* prompts)
{
    // The object must stay alive until another install() replaces it, since current() dereferences
    // this pointer.
    g_installedPrompts = prompts;
}

} // namespace platform
