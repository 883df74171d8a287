#pragma once

#include "controls/advCommandButton.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace marlbeck {

// The dark push button of the option and editor windows: white bold Arial on dark grey, yellow under the pointer,
// its caption centred; `sound` makes it play the click.
controls::advCommandButton* DarkButton(QWidget* parent, const char* name, const QString& caption, bool sound,
                                       double points = 9);

// The light push button of the data windows (their Enter, Cancel, New...): grey-blue, Arial 8.25 (bold when asked),
// its caption centred. Its caption keeps its colour under the pointer: a grey one there would look disabled, the more
// so while the pointer rests on the button it clicked and the window's Enter saves.
void StyleDataButton(controls::advCommandButton* button, bool bold = false);
// The same as settings of a window's control table: the data button, and one that plays no click.
void DataButtonSetting(QWidget* control);
void QuietDataButtonSetting(QWidget* control);

// The magnifier drawn over the left end of a data window's Search button, in the window's own tint; a click on it
// runs `clicked` (the window's Search).
class SearchGlass : public QWidget {
    Q_OBJECT
public:
    explicit SearchGlass(QWidget* parent = nullptr, QColor tint = QColor(67, 85, 103));
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_tint;
};

} // namespace marlbeck
