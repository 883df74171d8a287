#pragma once

// The windows of the menus whose subsystems are not built yet. Each stands in for its window with the public
// state that the shell and the monitor use of it, so that every menu opens at its place; each is marked as
// awaiting its own window and goes when that window is built.

#include "platform/ui/Form.h"

#include <QString>

class QLabel;

namespace platform {
class Shape;
} // namespace platform

namespace marlbeck {

// A plain window with a title strip `shpBorder` and a line that says which window it stands for.
class PlaceholderForm : public platform::Form {
    Q_OBJECT
public:
    PlaceholderForm(const QString& name, const QString& title, platform::OleColor stripColor, int widthTwips,
                    int heightTwips);

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QLabel* lblAwaiting = nullptr;
};

// Awaiting their own windows: the data and options windows of the command map.
#define MARLBECK_PLACEHOLDER(Name)                                                                                     \
    class Name : public PlaceholderForm {                                                                              \
    public:                                                                                                            \
        Name();                                                                                                        \
    };
#undef MARLBECK_PLACEHOLDER

} // namespace marlbeck
