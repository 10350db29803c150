/*
 * Stores typed text first, then updates the label if it still exists and notifies listeners.
 */
#include "kit/privacy/PrivacyInputField.h"

#include "engine/ui/Text.h"

namespace KestrovaUi {

void PrivacyInputField::SetText(std::string text)
{
    m_Text = std::move(text);
    if (Eng::Text* label = m_Label.Get())
        label->SetText(m_Text);
    m_OnEdited.Invoke(m_Text);
}

} // namespace KestrovaUi
