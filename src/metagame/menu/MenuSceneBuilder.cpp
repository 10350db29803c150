/*
 * Assembles the menu scene in code, handing shared content to the registry and collecting the
 * parts the start-up controller needs. Those parts travel in a SceneReferences struct that is
 * complete before MetagameManager is created with it, so a new part has to be built and stored
 * above that last step. Optional inputs that are null fall back to defaults or are left out.
 */
#include "metagame/menu/MenuSceneBuilder.h"

#include "core/CoreSettings.h"
#include "core/systems/SwipeSystem.h"
#include "engine/Engine.h"
#include "engine/effects/MaterialProperties.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/run/RunContent.h"
#include "metagame/cameras/CameraManager.h"
#include "metagame/cameras/MenuCameraBuilder.h"
#include "metagame/cameras/MenuCameraSettings.h"
#include "metagame/equipment/ItemSettings.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/shop/MonetizationManager.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "metagame/tutorial/MetagameTutorial.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/MenuScreenBuilder.h"

namespace Kav::Metagame {

namespace {

// BookAnimator is not set here, so the book records its triggers without playing them; scaling and
// fading still work through the other parts.
Eng::Ref<MenuSceneManager> BuildBook(Eng::Engine& engine)
{
    Eng::GameObject* book = engine.CreateGameObject("Book");
    MenuSceneManager::SceneReferences parts;
    Eng::Transform& anchor = engine.CreateGameObject("ContentAnchor", &book->GetTransform())->GetTransform();
    // Closed: the pages grow in when the book opens.
    anchor.SetLocalScale(Eng::Vector3::Zero());
    parts.ContentAnchor = &anchor;
    parts.SceneObjects = &engine.CreateGameObject("SceneObjects")->GetTransform();
    parts.Background = engine.CreateGameObject("Background")->AddComponent<Eng::MaterialProperties>();
    // A sibling of the content anchor rather than its child, so the anchor's scale, which shrinks
    // to zero in page turns, does not touch the overlay.
    Eng::GameObject* overlay = engine.CreateGameObject("LockedOverlay", &book->GetTransform());
    overlay->SetActive(false);
    parts.LockedOverlay = overlay;
    return book->AddComponent<MenuSceneManager>(parts);
}

} // namespace

void BuildMenuScene(Eng::Engine& engine, const Gameplay::RunContent& content, const MenuCameraSettings* cameras,
                    const Audio::AudioClips* audio, const GUI::MenuScreenLayout* screen, const Core::CoreSettings* core,
                    const Items::ItemSettings* items)
{
    // First, so that its Awake publishes (or keeps) the registry before the start-up reads it.
    auto* registry = engine.CreateGameObject("PersistantData")
                         ->AddComponent<PersistantData>(content.TowerStats, content.Gameplay.Settings,
                                                        content.Progression);
    registry->SetContent(content.Ads, content.Cards);
    registry->SetQuestContent(content.Quests);
    // Without items the call is skipped and the registry keeps the item settings it already has.
    if (items)
        registry->SetItemSettings(*items);
    registry->SetEconomyContent(content.Economy);
    engine.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>(audio, false);
    engine.CreateGameObject("SwipeSystem")
        ->AddComponent<Core::Systems::SwipeSystem>(core ? core->Swipe : Core::Systems::SwipeSettings{});

    MetagameManager::SceneReferences references;
    references.CameraManager = BuildMenuCameras(engine, cameras ? *cameras : MenuCameraSettings{});
    references.Book = BuildBook(engine);
    // Both branches yield a GUIMenuManager, so the controller gets one with or without a layout.
    // The inner choice turns an absent upgrade panel into a null pointer instead of dereferencing
    // it.
    references.MenuManager =
        screen ? GUI::BuildMenuScreen(engine, *screen, content.UpgradePanel ? &*content.UpgradePanel : nullptr)
               : engine.CreateGameObject(GUI::MENU_SCREEN_OBJECT_NAME)->AddComponent<GUI::GUIMenuManager>();
    references.Monetization = engine.CreateGameObject("MonetizationManager")->AddComponent<MonetizationManager>();
    references.MetagameTutorial =
        engine.CreateGameObject("MetagameTutorial")->AddComponent<Tutorial::MetagameTutorial>();

    engine.CreateGameObject("MetagameManager")->AddComponent<MetagameManager>(references);
}

} // namespace Kav::Metagame
