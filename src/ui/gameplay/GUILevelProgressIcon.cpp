/*
 * Switches one strip icon between a level number and a boss mark, with each widget checked before
 * use so that a missing one is skipped on writes and reads back as empty or false.
 */
#include "ui/gameplay/GUILevelProgressIcon.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/enemies/EnemyManager.h"

namespace Kav::Gameplay::GUI {

namespace {
// Sprite() and LevelText() return references, so their fallback has to outlive the call.
const std::string EMPTY_TEXT;
}

GUILevelProgressIcon::GUILevelProgressIcon(Eng::Text* levelText, Eng::Image* image, Eng::Image* bossIcon)
    : m_LevelText(levelText), m_Image(image), m_BossIcon(bossIcon)
{
}

void GUILevelProgressIcon::SetLevelText(int32_t level)
{
    m_Level = level;
    const Enemies::EnemyManager* enemies = Enemies::EnemyManager::Instance;
    // Without an enemy manager no level counts as a boss level, and the number shows.
    const bool boss = enemies && enemies->IsBossOnLevel(level);
    if (Eng::Image* bossIcon = m_BossIcon.Get())
        bossIcon->GetGameObject().SetActive(boss);
    if (Eng::Text* text = m_LevelText.Get()) {
        text->GetGameObject().SetActive(!boss);
        // Written even while hidden, so LevelText() still gives the number on a boss level.
        text->SetText(std::to_string(level));
    }
}

// Replaces the label only: Level() and the boss mark keep their last state.
void GUILevelProgressIcon::SetStringText(const std::string& text)
{
    if (Eng::Text* label = m_LevelText.Get())
        label->SetText(text);
}

void GUILevelProgressIcon::SetSprite(const std::string& sprite)
{
    if (Eng::Image* image = m_Image.Get())
        image->SetSprite(sprite);
}

bool GUILevelProgressIcon::ShowsBoss() const
{
    const Eng::Image* bossIcon = m_BossIcon.Get();
    return bossIcon && bossIcon->GetGameObject().ActiveSelf();
}

const std::string& GUILevelProgressIcon::Sprite() const
{
    const Eng::Image* image = m_Image.Get();
    return image ? image->Sprite() : EMPTY_TEXT;
}

const std::string& GUILevelProgressIcon::LevelText() const
{
    const Eng::Text* text = m_LevelText.Get();
    return text ? text->GetText() : EMPTY_TEXT;
}

} // namespace Kav::Gameplay::GUI
