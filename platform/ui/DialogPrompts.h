#pragma once

#include "platform/runtime/Prompts.h"

namespace platform {

// The real dialogs, on Qt: each program installs them at its start.
// Each dialog belongs to the window that asked (PromptOwner), stands centred over it and gives it the activation
// back when it closes.
class DialogPrompts : public Prompts {
public:
    DialogPrompts();
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> fileDialog(const FileRequest& request) override;
    std::optional<QStringList> fileDialogMultiple(const FileRequest& request) override;
    std::optional<quint32> colorDialog(quint32 initialOleColor) override;
    std::optional<PrintChoice> printDialog(const PrintRequest& request) override;
    void beep() override;
};

} // namespace platform
