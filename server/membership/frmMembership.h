#pragma once

#include "platform/runtime/Date.h"
#include "platform/ui/Form.h"
#include "server/pos/SearchOwner.h"

#include <array>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace platform {
class BoundTextBox;
class FlexGrid;
class MonthView;
class PictureBox;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
class advTapStrip;
class ctlControlBox;
} // namespace server_build
} // namespace controls

namespace marlbeck {

class clsDatabase;
class DataWindowGrid;

// The member register: all, active or expired members in a grid over a record panel that shows the highlighted
// member and registers, edits, renews and deletes members. A new member takes the ID that follows the last one
// registered and has its joining fee booked; the search dialog filters the register's data source.
class frmMembership : public platform::Form, public SearchOwner {
    Q_OBJECT
public:
    frmMembership();
    ~frmMembership() override;

    // The grid and the record panel.
    void rtnBindingGrid();
    void rtnSetGridEffect() override;
    // After a refused save made the data source read its rows again: the grid takes back its widths, shading, expiry
    // colours, and the selected row and scroll it had.
    void rtnRestoreGridLook(qint16 row, int topRow);
    void rtnBindingControls();
    void rtnShowOnLabel();
    void rtnEditMode(bool bol);
    void tbrMember_Click(int Button);

    // The actions.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdEnter_Click();
    void cmdCancel_Click();
    void cmdRenew_Click();
    void mnuDelete_Click();
    void mnuProfile_Click();
    void cmdShowAll_Click();

    // The Search button, its magnifier and every Ctrl+F (grid, focus box, Search button, window) open the search
    // dialog on this register; once it has filtered CoreCLS it calls searchApplied(), which runs rtnSearchApplied().
    void cmdSearch_Click();
    // After a search filtered the data source: the first row found is highlighted, the data source stands on it and
    // the panel shows it.
    void rtnSearchApplied();

    // What the search dialog reads and narrows.
    platform::Form& searchWindow() override { return *this; }
    clsDatabase* searchSource() override { return CoreCLS.get(); }
    platform::FlexGrid& searchGrid() override { return *grdMember; }
    QWidget& searchResultBar() override;
    QLineEdit& searchCountBox() override { return *txtRecordFound; }
    QWidget* countBar() override;
    QWidget& searchFocus() override;
    void searchApplied() override { rtnSearchApplied(); }

    // The date pickers and the address panel.
    void cmdShowCalendar_Click(int Index);
    void rtnCloseCalendar();
    void cmdShowAddress_Click();

    // The profile card of the member in the panel's boxes (from the menu) and after a registration (with the fee).
    void rtnShowOnProfile();
    void rtnShowMemberProfile();
    // The texts of the panel's boxes: ID, name, IC, registered and expiry dates, street, area, poscode, city, state,
    // country.
    QStringList rtnMemberTexts() const;

    DataWindowGrid& grid() { return *m_grid; }

    std::unique_ptr<clsDatabase> CoreCLS;

    platform::Shape* shpBorder = nullptr;
    QFrame* fraMemberCount = nullptr;
    QLabel* lblMemberCount = nullptr;
    QLineEdit* txtMemberCount = nullptr;
    QFrame* fraSearchResult = nullptr;
    controls::advCommandButton* cmdShowAll = nullptr;
    QLabel* lblMemberFound = nullptr;
    QLineEdit* txtRecordFound = nullptr;
    platform::FlexGrid* grdMember = nullptr;
    controls::advTapStrip* tbrMember = nullptr;
    QFrame* fraMember = nullptr;
    QLabel* lblBack = nullptr;
    std::array<QLabel*, 6> lblData{};
    platform::BoundTextBox* txtMemberID = nullptr;
    platform::BoundTextBox* txtName = nullptr;
    platform::BoundTextBox* txtNRIC = nullptr;
    platform::BoundTextBox* txtRegDate = nullptr;
    platform::BoundTextBox* txtExpiredDate = nullptr;
    std::array<controls::advCommandButton*, 2> cmdShowCalendar{};
    std::array<platform::MonthView*, 2> Calendar{};
    controls::advCommandButton* cmdShowAddress = nullptr;
    controls::ctlControlBox* ctlAddress = nullptr;
    platform::BoundTextBox* txtStreet = nullptr;
    platform::BoundTextBox* txtArea = nullptr;
    platform::BoundTextBox* txtPoscode = nullptr;
    platform::BoundTextBox* txtCity = nullptr;
    platform::BoundTextBox* txtState = nullptr;
    platform::BoundTextBox* txtCountry = nullptr;
    controls::advCommandButton* cmdOK = nullptr;
    controls::advCommandButton* cmdNew = nullptr;
    controls::advCommandButton* cmdRenew = nullptr;
    controls::advCommandButton* cmdEdit = nullptr;
    controls::advCommandButton* cmdEnter = nullptr;
    controls::advCommandButton* cmdCancel = nullptr;
    controls::advCommandButton* cmdSearch = nullptr;
    platform::PictureBox* picSearch = nullptr;
    QLineEdit* txtFocus = nullptr;

    QMenu* mnuMember = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuProfile = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void buildBars();
    void buildPanel();
    void buildAddress();
    void buildMenu();
    void connectHandlers();
    // The data source of the view chosen, the grid and the panel bound to it, the first row selected.
    void openView();
    // Puts the data source on the highlighted row and the panel on its member: the record a menu action names.
    void rtnFollowHighlighted();
    // A date box holding text that is no date: says so, gives it the focus and returns false.
    bool rtnCheckDates();
    // The grid row of the member with this ID, 1 when none.
    qint16 rowOfMember(const QString& id) const;
    void Calendar_KeyPress(int Index, int& KeyAscii);
    void rtnRewriteDate(platform::BoundTextBox* box);
    // The card after a registration, of the member with these texts.
    void rtnShowMemberProfile(const QStringList& member);

    // The colour of a bound row's expiry date, as a pass from the top row would give it: the rows down to it are
    // checked as far as they have not been yet, and from the first whose expiry is no date on none is coloured.
    std::optional<platform::OleColor> rtnExpiryColour(int row);
    // Gives the expiry column its colours, read afresh from the rows the grid shows.
    void rtnColourExpiries();

    DataWindowGrid* m_grid = nullptr;
    // The view shown (411 to 413): the menu state moves on with every window the operator opens since.
    qint32 m_view = 0;
    // The expiry colouring of the rows bound: the day it compares with (today when they were bound), the rows found
    // to hold a date so far from the top, and the first found to hold none (-1 while none was).
    platform::Date m_colourToday;
    int m_expiriesRead = 0;
    int m_firstUnreadableExpiry = -1;
};

} // namespace marlbeck
