#pragma once

#include <QString>

namespace marlbeck {

// The six address fields of a supplier, a member or an operator.
struct AddressParts {
    QString street;
    QString area;
    QString poscode;
    QString city;
    QString state;
    QString country;
};

// Which of postcode and city comes first on their shared line: the supplier window, the member register and the
// profile card write the postcode first, the operators window the city first.
enum class AddressOrder { PoscodeThenCity, CityThenPoscode };

// The address block of a read-only label: the parts in the order street, area, the postcode-and-city pair (in
// `order`), state, country; each part that is not empty followed by its separator, an empty part left out with
// its separator. The first of the pair and the state are followed by one blank, every other part by a line
// break (CR LF). An address without parts gives the empty text.
QString AddressBlock(const AddressParts& parts, AddressOrder order = AddressOrder::PoscodeThenCity);

} // namespace marlbeck
