#pragma once

#include "platform/ui/Form.h"
#include "platform/runtime/Date.h"
#include "server/pos/SearchFilter.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class MonthView;
class Shape;
} // namespace platform

namespace controls {
inline namespace server_build {
class advCommandButton;
}
} // namespace controls

namespace marlbeck {

class SearchOwner;

// The search dialog: narrows the grid of its owner (the catalogue or the member register) to the rows whose chosen
// column, or any column for "ALL", matches a text, a date, a number or a yes/no choice. It closes after each search
// and whenever it loses activation; the last search text is kept in the settings file.
class frmSearch : public platform::Form {
    Q_OBJECT
public:
    frmSearch();
    ~frmSearch() override;

    // What an owner's Search button does: sets the owner and the title, and shows the dialog modeless.
    void Open(SearchOwner& owner, const QString& caption);

    SearchOwner* OwnerForm = nullptr;
    SearchKind SearchType() const { return m_searchType; }
    void setSearchType(SearchKind vData);

    void cboSearchBy_Click();
    void cmdSearch_Click();
    void cmdExit_Click();
    void cmdShowCalendar_Click();
    void Calendar_DateClick(const platform::Date& DateClicked);
    // Builds the filter, applies it to the owner and shows the count; false when nothing was applied.
    bool rtnSearch();

    platform::Shape* shpBorder = nullptr;
    QLabel* lblAction = nullptr;
    controls::advCommandButton* cmdExit = nullptr;
    QLineEdit* txtSearch = nullptr;
    controls::advCommandButton* cmdShowCalendar = nullptr;
    platform::MonthView* Calendar = nullptr; // made by the first click of cmdShowCalendar
    QComboBox* cboSearchBy = nullptr;
    QFrame* fraCriteria = nullptr;
    std::array<QRadioButton*, 3> optCritiria{};
    std::array<QRadioButton*, 2> optBoolean{};
    QCheckBox* chkMatchSimilar = nullptr;
    controls::advCommandButton* cmdSearch = nullptr;

protected:
    void Form_Load() override;
    void Form_Deactivate() override;
    void Form_Unload(int& cancel) override;

private:
    void buildControls();
    SearchOwnerKind ownerKind() const;
    bool ownerKnown() const;
    void BindingComboBox();
    void BindingLastSearch();
    void UpdateLastSearch();
    SearchCriteria criteria() const;

    SearchKind m_searchType = SearchKind::All;
    bool m_closing = false;
};

} // namespace marlbeck
