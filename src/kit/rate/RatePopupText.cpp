/*
 * Maps each entry to its English wording, asking for the product name on each call, and sets it in
 * Awake.
 */
#include "kit/rate/RatePopupText.h"

namespace KestrovaUi {

std::string RatePopupText::GetRatePopupText(Entry entry)
{
    switch (entry) {
    case Entry::Title: return "High Five!";
    case Entry::Description: return "Loving " + ProductName() + "? Leave us a review!";
    case Entry::Button: return "Review";
    }
    // Reached only by a value outside the enumeration, such as one cast from 7.
    return {};
}

void RatePopupText::Awake() { SetText(GetRatePopupText(m_Entry)); }

} // namespace KestrovaUi
