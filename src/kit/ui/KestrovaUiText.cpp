/*
 * Fills one text element for derived components and keeps a single product name for the whole
 * process.
 */
#include "kit/ui/KestrovaUiText.h"

#include "engine/ui/Text.h"

namespace KestrovaUi {

namespace {

// The static is built on the first call, so other files' static initialisers may use it in any
// order.
std::string& ProductNameSlot()
{
    static std::string name(KestrovaUiText::DEFAULT_PRODUCT_NAME);
    return name;
}

} // namespace

const std::string& KestrovaUiText::ProductName() { return ProductNameSlot(); }

void KestrovaUiText::SetProductName(std::string name) { ProductNameSlot() = std::move(name); }

void KestrovaUiText::ResetForTests() {}

void KestrovaUiText::RestoreDefaultProductName() { ProductNameSlot() = std::string(DEFAULT_PRODUCT_NAME); }

Eng::Text* KestrovaUiText::Text() const
{
    if (Eng::Text* text = m_Text.Get())
        return text;
    // This result is not stored in m_Text, so the lookup repeats on each call.
    return GetComponent<Eng::Text>();
}

void KestrovaUiText::SetText(std::string text)
{
    if (Eng::Text* element = Text())
        element->SetText(std::move(text));
}

} // namespace KestrovaUi
