#include "ui/rewards/RewardPopupBuilder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/RectTransform.h"
#include "ui/rewards/GUIRewardPopup.h"

namespace Kav::Metagame::GUI {

void Read(Eng::ContentReader& /*reader*/, RewardPopupLayout& /*layout*/) {}

std::string LoadRewardPopupLayout(const std::filesystem::path& /*contentDir*/, RewardPopupLayout& /*layout*/)
{
    return {};
}

GUIRewardPopup* BuildRewardPopup(Eng::Engine& engine, Eng::GameObject& parent, const RewardPopupLayout& /*layout*/)
{
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, "RewardPopup", parent);
    return rect.GetGameObject().AddComponent<GUIRewardPopup>();
}

} // namespace Kav::Metagame::GUI
