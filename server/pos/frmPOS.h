#pragma once

#include "platform/ui/Form.h"
#include "server/pos/SearchOwner.h"

#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace platform {
class FlexGrid;
class PictureBox;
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

// The product catalogue: every product and service of the cafe (table POS) in a grid, kept through New, Edit,
// Enter, Cancel and Delete, with the product editor for the fields and the add-stock dialog for deliveries. Its own
// data source holds the pending new product or change until Enter writes it in one batch.
class frmPOS : public platform::Form, public SearchOwner {
    Q_OBJECT
public:
    frmPOS();
    ~frmPOS() override;

    // Binds the grid to the products and formats it.
    void rtnBindingGrid();

    // The actions.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();
    void mnuDelete_Click();
    void cmdAdd_Click();
    void cmdSearch_Click();
    void cmdShowAll_Click();
    // The columns' widths and the prices' format, as the grid is styled after each binding.
    void rtnStyleGrid();
    // Add Stock offered by the current product: goods yes, a service no.
    void rtnAddStockState();
    // The handlers of the grid (also what the dialogs call to select a row and move the data source there).
    DataWindowGrid& grid() { return *m_grid; }

    // What the search dialog narrows.
    platform::Form& searchWindow() override { return *this; }
    clsDatabase* searchSource() override { return CoreCLS.get(); }
    platform::FlexGrid& searchGrid() override { return *grdStock; }
    // A search narrows the rows the grid is bound to: the grid shows them afresh, styled as when it is bound.
    void rtnSetGridEffect() override;
    QWidget& searchResultBar() override;
    QLineEdit& searchCountBox() override { return *txtRecordFound; }
    QWidget& searchFocus() override;

    // The data sources of the grid and the editor's fields, and of the editor's two lists.
    std::unique_ptr<clsDatabase> CoreCLS;
    std::unique_ptr<clsDatabase> SupplierTypeCLS;
    std::unique_ptr<clsDatabase> DepartmentTypeCLS;

    platform::Shape* shpBorder = nullptr;
    std::array<QLabel*, 4> lblHeader{};
    platform::FlexGrid* grdStock = nullptr;
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdEdit = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    controls::advCommandButton* cmdSearch = nullptr;
    platform::PictureBox* picSearch = nullptr;
    controls::advCommandButton* cmdAdd = nullptr;
    QLineEdit* txtFocus = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* fraSearchResult = nullptr;
    controls::advCommandButton* cmdShowAll = nullptr;
    QLabel* lblProductFound = nullptr;
    QLineEdit* txtRecordFound = nullptr;

    QMenu* mnuStock = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuSeparator = nullptr;
    QAction* mnuAddStock = nullptr;
    QAction* mnuProfile = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void buildHeader();
    void buildButtons();
    void buildMenu();
    void connectHandlers();
    void openSources();
    // The editor and the add-stock dialog work on the data source: they close before it goes.
    void closeDialogs();
    void releaseSources();
    // The grid row of the product with this code (the first data row when none has it).
    qint16 rowOfCode(const QString& code) const;
    // A typed value that does not fit its field, or a code in use: says so and returns false.
    bool rtnCheckFields();

    DataWindowGrid* m_grid = nullptr;
};

} // namespace marlbeck
