#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class Shape;
class TreeView;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class clsPC;

// The object viewer: every workstation record the server holds, with its properties, its running charge and its
// bill lines, as a tree of text nodes as of its last building. It only reads the records.
class frmWorkstationDebugger : public platform::Form {
    Q_OBJECT
public:
    frmWorkstationDebugger();
    ~frmWorkstationDebugger() override;

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    QLabel* Image2 = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    platform::TreeView* tvDebug = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QLabel* lblBack = nullptr;

    void cmdRefresh_Click();
    void cmdExit_Click();

    // The keys of the nodes, one form for each kind of node, so that no caption, PC number or line number can
    // make two nodes share a key (the keys are the tree's own; the texts are what the operator reads).
    static QString RecordKey(int pc);
    static QString BillFolderKey(int pc);
    static QString LineKey(int pc, int line);

protected:
    void Form_Load() override;

private:
    // Appends the tree of every workstation record to the nodes already there.
    void BindingData();
    void addRecord(int pc, const clsPC& record);
};

} // namespace marlbeck
