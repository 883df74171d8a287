/*
 * Checks how the parts of an address are joined into one block of text, in both orders of postcode
 * and city. A table pairs the parts and the order with the exact text expected, and one loop
 * compares every row, so a further rule needs only a further row.
 */
#include "server/foundation/AddressBlock.h"

#include <gtest/gtest.h>

using marlbeck::AddressBlock;
using marlbeck::AddressOrder;
using marlbeck::AddressParts;

// The address blocks of the supplier window, the member register, the profile card (postcode first) and the
// operators window (city first).
TEST(AddressBlock, JoinsTheFilledPartsWithTheirSeparators)
{
    const AddressParts full{"1 Main Road", "Hillside", "12345", "Northtown", "East", "Westland"};
    struct Case {
        AddressParts parts;
        AddressOrder order;
        QString block;
    };
    // A filled part brings its own separator and an empty one brings nothing: within the postcode
    // and city pair, the first is followed by a blank and the second by CR LF. With no postcode
    // after "Northtown" there is no line break either, so the next part runs on as "Northtown
    // Westland".
    const Case cases[] = {
        {full, AddressOrder::PoscodeThenCity, "1 Main Road\r\nHillside\r\n12345 Northtown\r\nEast Westland\r\n"},
        {full, AddressOrder::CityThenPoscode, "1 Main Road\r\nHillside\r\nNorthtown 12345\r\nEast Westland\r\n"},
        {{"1 Main Road", "", "12345", "Northtown", "East", "Westland"},
         AddressOrder::PoscodeThenCity,
         "1 Main Road\r\n12345 Northtown\r\nEast Westland\r\n"},
        {{"Street", "", "12345", "Northtown", "", "Westland"},
         AddressOrder::PoscodeThenCity,
         "Street\r\n12345 Northtown\r\nWestland\r\n"},
        {{"", "", "", "", "", "Westland"}, AddressOrder::PoscodeThenCity, "Westland\r\n"},
        {{"", "", "12345", "Northtown", "", ""}, AddressOrder::PoscodeThenCity, "12345 Northtown\r\n"},
        // Postcode alone keeps its blank; with the city first the city takes it.
        {{"", "", "12345", "", "", ""}, AddressOrder::PoscodeThenCity, "12345 "},
        {{"", "", "", "Northtown", "", "Westland"}, AddressOrder::CityThenPoscode, "Northtown Westland\r\n"},
        {{"Street", "", "", "", "", ""}, AddressOrder::CityThenPoscode, "Street\r\n"},
        {{}, AddressOrder::PoscodeThenCity, ""},
        {{}, AddressOrder::CityThenPoscode, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressBlock(c.parts, c.order), c.block) << c.block.toStdString();
}
