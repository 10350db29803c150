#pragma once
// Shows one page of the privacy screen at a time: holds the page objects by page id and the page
// shown. Built and driven by PrivacyScreen on the main thread.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Eng {
class GameObject;
}

namespace KestrovaUi {

class PrivacySelector final : public Eng::Behaviour {
public:
    enum class PrivacyPage : int32_t { Welcome = 0, Confirm = 1, Settings = 2, Information = 3, Access = 4, Ccpa = 5 };

    // The page's name as the pages' close buttons pass it ("Settings").
    static const char* PageName(PrivacyPage page);

    void AddPage(PrivacyPage page, Eng::GameObject& pageObject);
    // CurrentPage becomes page; every page object is shown if its id is page, hidden otherwise.
    void SelectPage(PrivacyPage page);
    PrivacyPage CurrentPage() const { return m_CurrentPage; }

private:
    std::vector<std::pair<PrivacyPage, Eng::Ref<Eng::GameObject>>> m_Pages;
    PrivacyPage m_CurrentPage = PrivacyPage::Welcome;
};

} // namespace KestrovaUi
