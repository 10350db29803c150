/*
 * Turns a currency into the fixed text that analytics events carry, and a value outside the
 * enumeration into an empty text.
 */
#include "metagame/currencies/e_GACurrency.h"

namespace Kav::Metagame {

std::string_view ToString(e_GACurrency currency)
{
    switch (currency) {
    case e_GACurrency::Gold: return "Gold";
    case e_GACurrency::Gems: return "Gems";
    case e_GACurrency::SmallKeys: return "SmallKeys";
    case e_GACurrency::BigKeys: return "BigKeys";
    case e_GACurrency::SuperSpeed: return "SuperSpeed";
    }
    return {};
}

} // namespace Kav::Metagame
