#pragma once

#include "platform/ui/Form.h"

#include <QStringList>

#include <array>

class QLabel;

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class frmMembership;

// The profile card: one member of the register, read-only, titled with the member's name from the register's menu,
// or titled "Profile" with the joining fee right after a registration. Any loss of activation closes it.
class frmMembershipProfile : public platform::Form {
    Q_OBJECT
public:
    frmMembershipProfile();

    // The card's fields from the register's boxes (the register's current record).
    void fill(const frmMembership& register_);
    // The card's fields from a member's texts in the register's box order (ID, name, IC, the two dates, then the
    // six address parts).
    void fill(const QStringList& member);
    void cmdSave_Click();
    void cmdExit_Click();

    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLabel* lblPrice = nullptr;
    std::array<QLabel*, 6> lblData{};
    controls::advCommandButton* cmdSave = nullptr;
    QLabel* lblBack = nullptr;

protected:
    void Form_Load() override;
    void Form_Deactivate() override;
};

} // namespace marlbeck
