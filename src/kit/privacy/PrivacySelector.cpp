/*
 * Keeps a list of page objects with their ids and switches them on or off so that the selected
 * id's page shows. Pages are added first and then selected, since adding one leaves its active
 * state alone.
 */
#include "kit/privacy/PrivacySelector.h"

#include "engine/GameObject.h"

namespace KestrovaUi {

const char* PrivacySelector::PageName(PrivacyPage page)
{
    switch (page) {
    case PrivacyPage::Welcome: return "Welcome";
    case PrivacyPage::Confirm: return "Confirm";
    case PrivacyPage::Settings: return "Settings";
    case PrivacyPage::Information: return "Information";
    case PrivacyPage::Access: return "Access";
    case PrivacyPage::Ccpa: return "Ccpa";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

void PrivacySelector::AddPage(PrivacyPage page, Eng::GameObject& pageObject)
{
    m_Pages.emplace_back(page, &pageObject);
}

void PrivacySelector::SelectPage(PrivacyPage page)
{
    m_CurrentPage = page;
    // An id that was never added hides every page, though CurrentPage still reports it. References
    // whose object is gone are skipped.
    for (const auto& [id, object] : m_Pages)
        if (Eng::GameObject* pageObject = object.Get())
            pageObject->SetActive(id == page);
}

} // namespace KestrovaUi
