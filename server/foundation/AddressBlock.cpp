/*
 * Builds the address text by walking one ordered table of parts and separators, skipping the empty
 * parts.
 */
#include "server/foundation/AddressBlock.h"

namespace marlbeck {

QString AddressBlock(const AddressParts& parts, AddressOrder order)
{
    const QString lineBreak = QStringLiteral("\r\n");
    const QString blank = QStringLiteral(" ");
    // Only the texts of the pair swap. The separators belong to the positions, so the blank
    // follows whichever of the two comes first.
    const bool cityFirst = order == AddressOrder::CityThenPoscode;
    const std::pair<const QString*, const QString*> pieces[] = {
        {&parts.street, &lineBreak},
        {&parts.area, &lineBreak},
        {cityFirst ? &parts.city : &parts.poscode, &blank},
        {cityFirst ? &parts.poscode : &parts.city, &lineBreak},
        {&parts.state, &blank},
        {&parts.country, &lineBreak},
    };
    QString block;
    for (const auto& [text, separator] : pieces)
        if (!text->isEmpty())
            block += *text + *separator;
    return block;
}

} // namespace marlbeck
