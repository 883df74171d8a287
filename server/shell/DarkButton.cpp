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

} // namespace marlbeck
