#pragma once

#include "controls/Build.h"
#include "controls/advCommandButton.h"
#include "platform/ui/ControlHost.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;

namespace controls {
inline namespace CAFE_BUILD_NS {

// An address-entry box: six labelled text boxes and an OK button; AddressText composes the entered address.
class advAddress : public platform::UserControl {
    Q_OBJECT
public:
    explicit advAddress(QWidget* parent = nullptr);

    // The address as lines (CR LF between them): name, area, postcode and city, state, country; empty lines
    // are left out.
    QString AddressText() const;

    QLineEdit* txtStreet = nullptr;
    QLineEdit* txtArea = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPoscode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtCountry = nullptr;
    advCommandButton* cmdOK = nullptr;

private:
    QFrame* m_frame = nullptr;
};

} // namespace CAFE_BUILD_NS
} // namespace controls
