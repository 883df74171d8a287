#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace platform {
class FlexGrid;
class Form;
} // namespace platform

namespace marlbeck {

class clsDatabase;

// A window the search dialog narrows: the product catalogue ("frmPOS") and the member register ("frmMembership").
// The dialog tells the two apart by the window's object name; it reads the column headers of the grid, filters the
// data source, then has the window restyle its grid and shows the count in the window's result bar.
//
// To open the dialog, a window calls forms::frmSearch().Open(*this, caption) from its Search button, with the
// caption " POS" or " Membership".
class SearchOwner {
public:
    virtual ~SearchOwner() = default;

    // The window itself (its object name says which owner it is; it gets the focus back through txtFocus).
    virtual platform::Form& searchWindow() = 0;
    // CoreCLS: the data source the grid shows, which the dialog filters and counts.
    virtual clsDatabase* searchSource() = 0;
    // The grid bound to CoreCLS: its row 0 holds the column names in order.
    virtual platform::FlexGrid& searchGrid() = 0;
    // Binds or restyles the grid after the filter changed (the catalogue rebinds it, the register restyles it).
    virtual void rtnSetGridEffect() = 0;
    // fraSearchResult: the result bar with Show All, "Product Found :" or "Member Found :" and the count box.
    virtual QWidget& searchResultBar() = 0;
    // txtRecordFound: the count box of the result bar.
    virtual QLineEdit& searchCountBox() = 0;
    // The bar the result bar stands in for while a search shows (the register's fraMemberCount); none by default.
    virtual QWidget* countBar() { return nullptr; }
    // txtFocus: where the focus goes when the dialog closes by losing activation.
    virtual QWidget& searchFocus() = 0;
    // Told once the filter stands and the count shows (the register puts its record panel on the first row found).
    virtual void searchApplied() {}
};

} // namespace marlbeck
