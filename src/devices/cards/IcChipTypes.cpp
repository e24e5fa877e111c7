/*
 * Maps a contact reader's chip code to its card type text by scanning a fixed table of code and
 * text pairs.
 */
#include "devices/cards/IcChipTypes.h"

#include <utility>

namespace vadu::devices {

std::optional<QString> icChipTypeText(int chipCode) {
    // AT88SC101 and AT88SC102 are named without the trailing "卡".
    static const std::pair<int, const char*> table[] = {
        {0, "未知卡型"},       {1, "AT24C01A卡"},    {2, "AT24C02卡"},  {3, "AT24C04卡"},
        {4, "AT24C08卡"},      {5, "AT24C16卡"},     {6, "AT24C64卡"},  {10, "AT45D041卡"},
        {12, "SSF1101卡"},     {13, "AT88SC1608卡"}, {20, "SLE4432卡"}, {21, "SLE4442卡"},
        {22, "SLE2042卡"},     {30, "SLE4418卡"},    {31, "SLE4428卡"}, {40, "SLE4404卡"},
        {41, "SLE4406卡"},     {50, "AT88SC101"},    {51, "AT88SC102"}, {52, "AT88SC1604卡"},
        {53, "AT88SC1604B卡"}, {60, "AT93C46A卡"},   {61, "AT93C46卡"}, {62, "AT93C57卡"},
    };
    // A linear search over the table. A code not listed, such as 7, gives nullopt rather than the
    // unknown-type text, so callers can tell an unlisted code from code 0.
    for (const auto& [code, text] : table)
        if (code == chipCode)
            return QString::fromUtf8(text);
    return std::nullopt;
}

} // namespace vadu::devices
