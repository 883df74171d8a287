#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"

#include <QtGlobal>

class QCheckBox;
class QLabel;

namespace platform {
class ListItem;
class ListView;
class PictureBox;
class Timer;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

// The new-workstation window "NEW PC": lists the workstations whose clients identified themselves with a machine
// name that the workstation table does not have (the main window adds the rows), and adds them, one at a time or
// all at once, each with its table row, its record and its monitor icon. It closes after an add only once its list
// is empty, and as soon as another window of the program becomes active (its own message boxes do not count), the
// rows it listed going with it.
class frmDetect : public platform::Form {
    Q_OBJECT
public:
    frmDetect();
    ~frmDetect() override;

    platform::PictureBox* picLogo = nullptr;
    QLabel* lblDetect = nullptr;
    QLabel* lblBrief = nullptr;
    // The detected workstations: text and key the machine name, sub-item 1 the address.
    platform::ListView* lvFound = nullptr;
    controls::advCommandButton* cmdAddAll = nullptr;
    controls::advCommandButton* cmdAdd = nullptr;
    controls::advCommandButton* cmdClose = nullptr;
    QCheckBox* chkAutoDetect = nullptr;
    // Two pictures at one place that take turns.
    platform::ControlArray<QLabel> imgPC;
    platform::Timer* tmrBlink = nullptr;

    // The rows that the running Add All has left in the list because their add was refused.
    qint32 AddError = 0;

    // Adds the workstation of the selected row; true when it was added (its row has left the list).
    bool AddPC();

    void cmdAddAll_Click();
    void cmdAdd_Click();
    void cmdClose_Click();
    void lvFound_DblClick();
    void chkAutoDetect_Click();
    void tmrBlink_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Deactivate() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The steps of an add after the operator said Yes, on the row's name and address; false when refused.
    bool rtnAddWorkstation(const QString& name, const QString& address);
    // Tells the operator that the add was refused and counts it.
    void rtnRefuse();
    // The row an add acts on: the selected row, or the first when none is selected.
    platform::ListItem* rtnRowToAdd() const;
    bool rtnListed(const platform::ListItem* row) const;
    // Whether the operator may add workstations and switch the detection (the PC configuration's right);
    // `tell`: he is told when not.
    bool rtnMayAdd(bool tell) const;
    // Runs one of the add commands; the window is not closed by its own messages, and takes the keyboard back after
    // them.
    template <typename Command> void rtnAdding(Command&& command);
    void rtnPressedAfterAdd(QWidget* pressed);

    // An add is under way (its question may be open): the window must not close under it.
    bool m_adding = false;
    // An add left rows to add: losing the keyboard closes nothing until the operator's next mouse press, which
    // closes the window when it is in another window of the program.
    bool m_afterAdd = false;
    QObject* m_pressWatch = nullptr;
};

} // namespace marlbeck
