#include "server/shell/DarkButton.h"

#include "controls/advCommandButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/OleColor.h"

namespace marlbeck {

controls::advCommandButton* DarkButton(QWidget* parent, const char* name, const QString& caption, bool sound,
                                       double points)
{
    auto* b = new controls::advCommandButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCaption(caption);
    b->setFont(platform::StdFont(QStringLiteral("Arial"), points, true));
    b->setBackColor(platform::RGB(64, 64, 64));
    b->setForeColor(platform::RGB(255, 255, 255));
    b->setHighlightColor(platform::RGB(255, 255, 0));
    b->setAlignment(2); // centred
    b->setPlaySound(sound);
    return b;
}

void StyleDataButton(controls::advCommandButton* button, bool bold)
{
    button->setBackColor(0x00CEDBDE);
    button->setHighlightColor(0x00808080);
    button->setFont(platform::StdFont(QStringLiteral("Arial"), 8.25, bold));
    button->setAlignment(2); // centred
}

void DataButtonSetting(QWidget* control)
{
    StyleDataButton(static_cast<controls::advCommandButton*>(control));
}

void QuietDataButtonSetting(QWidget* control)
{
    DataButtonSetting(control);
    static_cast<controls::advCommandButton*>(control)->setPlaySound(false);
}

} // namespace marlbeck
