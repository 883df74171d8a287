#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace platform {
class BoundTextArea;
class BoundTextBox;
class FlexGrid;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class clsDatabase;
class DataWindowGrid;

// What the supplier and department windows share: a table of codes (a code, a name, a description and, for the
// suppliers, an address) in a grid over the window's own data source, a display mode with read-only labels and an
// entry mode with bound boxes and New, Edit, Enter and Cancel. Codes are unique in the table; whatever was typed
// stays pending on the data source until Enter writes it in one batch or Cancel drops it.
class frmCodeTable : public platform::Form {
    Q_OBJECT
public:
    struct Setup {
        QString name;          // "frmPOSSupplier"
        QString caption;       // "Supplier"
        QString member;        // the data member and the grid's name stem: "Supplier"
        QString table;         // "[POS Supplier]"
        QString title;         // the large faint label: "SUPPLIER"
        QString blankMessage;  // "Supplier Code cannot be blank !"
        QString duplicateText; // "supplier"
        qint32 subMenu = 0;    // 32
        QList<int> widths;     // the grid's first column widths
        // The context menu's separator after Edit (the department's: "&Edit", "-", "&Delete"), or after Delete.
        bool separatorAfterEdit = false;
    };
    explicit frmCodeTable(const Setup& setup);
    ~frmCodeTable() override;

    void rtnBindingGrid();
    void rtnBindingControls();
    // Copies the boxes into the read-only labels.
    virtual void rtnShowOnLabel();
    virtual void rtnEditMode(bool bol);

    // A code, name, description or further line (the supplier's address) longer than its column is refused by name;
    // false then.
    bool rtnCheckLengths();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();
    void mnuDelete_Click();
    DataWindowGrid& grid() { return *m_grid; }

    std::unique_ptr<clsDatabase> CoreCLS;
    platform::Shape* shpBorder = nullptr;
    platform::FlexGrid* grdData = nullptr;
    QFrame* tabFrame = nullptr;
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdEdit = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    platform::BoundTextBox* txtCode = nullptr;
    platform::BoundTextBox* txtName = nullptr;
    platform::BoundTextArea* txtDescription = nullptr;
    QList<QLabel*> lblData;
    QLabel* Label1 = nullptr;
    QMenu* mnuPopup = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuInfo = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    // A read-only label and its box at a place of the tab frame.
    QLabel* addField(const char* caption, const char* boxName, int captionLeft, int captionTop, int left, int top,
                     int width, int height, platform::BoundTextBox*& box);
    // The description's label and its box of several lines, as tall as the label.
    QLabel* addDescription(int captionLeft, int captionTop, int left, int top, int width, int height);
    // The one-line boxes bound to the data source, in field order (the description is bound beside them).
    QList<QPair<platform::BoundTextBox*, QString>> m_boxes;
    // After a save or a cancel (the supplier window hides its address panel).
    virtual void entryEnded() {}
    // A further one-line box whose column holds `width` characters, named `name` when it refuses a longer text.
    struct ColumnLimit {
        platform::BoundTextBox* box;
        const char* name;
        int width;
    };
    QList<ColumnLimit> m_limits;
    // Puts the focus in the box a refusal names (the supplier window opens its address panel for an address line).
    virtual void rtnShowRefused(QWidget* box) { box->setFocus(); }
    // Configures the grid handlers; the department window adds its header rule first.
    void connectGrid(bool focusOnHeader);
    Setup m_setup;

private:
    QLabel* addCaption(const char* caption, int captionLeft, int captionTop, int left, int top, int width, int height);
    QString currentCode() const;
    qint16 rowOfCode(const QString& code) const;

    DataWindowGrid* m_grid = nullptr;
};

} // namespace marlbeck
