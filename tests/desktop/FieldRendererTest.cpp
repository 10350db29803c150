// The field drawn with the art on the shipped content's run: from the atlas's textures, and an
// enemy as the model says it looks: invisible before its fade-in, translucent halfway through its
// dissolve, and flashing (one more, white picture over it) when its health drops.

#include "app/desktop/ArtAtlas.h"
#include "app/desktop/FieldRenderer.h"
#include "app/host/HostStartUp.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/RunSceneBuilder.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/state/MetagameManager.h"
#include "support/HeadlessEngine.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/core/GUIScreenTransition.h"
#include "ui/menu/GUIMenuManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <string>

namespace DesktopTest {
namespace {

using namespace Kav::App::Desktop;

constexpr int MENU_SCENE = 0;
// One simulated frame. With the 30 second limit below, a wait takes about 1800 steps before it
// gives up.
constexpr double STEP_SECONDS = 1.0 / 60.0;
constexpr double WAIT_LIMIT_SECONDS = 30.0;
constexpr float SCREEN_HEIGHT_F = 960.0f;

class FieldRendererFixture : public KavTest::EngineFixture {
protected:
    // Goes the player's way: loads content, stands up the menu, presses Play and waits for the
    // run. Then it builds the renderer, the atlas and an open ImGui frame. The scene comes first
    // because Draw reads the live engine, and the ImGui frame stays open through the test because
    // the draw lists use its shared data.
    void SetUp() override
    {
        ASSERT_EQ(Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content), "");
        ASSERT_EQ(LoadArtCatalog(std::string(KAV_CONTENT_DIR) + "/art", m_Catalog), "");
        // These three resets are static, so they belong to the classes and not to this test's
        // engine. They run before the menu scene is built.
        Kav::Core::GUI::GUICore::ClearGUICore();
        Kav::Core::GUI::GUIGroup::ResetScreenWidth();
        Kav::Core::GUI::GUIScreenTransition::ResetFirstStart();
        // Both builders run when their scene is loaded, not here, and read m_Content through the
        // captured fixture. The content must therefore be loaded by then.
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, m_Content.Run, nullptr, &m_Content.Audio, &m_Content.MenuScreen,
                                          &m_Content.Core);
        });
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            Kav::Gameplay::BuildRunScene(engine, m_Content.Run, &m_Content.Audio);
        });
        // Stored before the menu loads, so that the menu and the run already find the value when
        // they start.
        Headless.Store().SetInt("Tutorial_1", 3);
        Engine().LoadScene(MENU_SCENE);
        // Instance is null until the menu scene has created it, so the pointer is tested before it
        // is asked anything.
        ASSERT_TRUE(AdvanceUntil([] {
            return Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized();
        }));
        Kav::Metagame::GUI::GUIMenuManager::Instance->OnPlayButton();
        ASSERT_TRUE(AdvanceUntil([this] {
            return Engine().ActiveScene() == Kav::Gameplay::RUN_SCENE_INDEX && Kav::Gameplay::GameplayManager::Instance &&
                   Kav::Gameplay::GameplayManager::Instance->GameplayStarted() && Kav::Gameplay::Enemies::EnemyManager::Instance;
        }));

        // A surface in memory stands in for a window. Its 64 x 64 size has no bearing on the
        // results, as the test reads vertices from the draw list and no pixels.
        m_Target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        m_Renderer = SDL_CreateSoftwareRenderer(m_Target);
        ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
        m_Atlas = std::make_unique<ArtAtlas>(m_Catalog, *m_Renderer);
        std::string error;
        ASSERT_TRUE(m_Atlas->Prepare(0.5f, error)) << error;
        // The field gets a plain pointer and the fixture keeps ownership, so the atlas has to stay
        // alive for as long as Draw is called.
        m_Field.SetArt(m_Atlas.get());

        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps ImGui from reading or writing its settings file, which would carry
        // state between test runs.
        io.IniFilename = nullptr;
        io.DisplaySize = {540.0f, SCREEN_HEIGHT_F};
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Called for its side effect: it builds the font atlas, which has to be ready before
        // NewFrame. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        // Set last, so that TearDown does not end a frame that was never begun when an assertion
        // above left SetUp early.
        m_ImGui = true;
    }
    // Also runs after a SetUp that failed halfway, hence the check before each release.
    void TearDown() override
    {
        if (m_ImGui) {
            ImGui::EndFrame();
            ImGui::DestroyContext();
        }
        // The atlas goes before the renderer, because destroying an SDL renderer also frees its
        // textures.
        m_Atlas.reset();
        if (m_Renderer)
            SDL_DestroyRenderer(m_Renderer);
        // The software renderer draws into this surface, so the surface is freed after it.
        if (m_Target)
            SDL_FreeSurface(m_Target);
    }

    // Checks before each step, so a condition that already holds costs no game time. The check
    // after the loop covers the last step.
    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (double waited = 0.0; waited < WAIT_LIMIT_SECONDS; waited += STEP_SECONDS) {
            if (condition())
                return true;
            Engine().Tick(STEP_SECONDS);
        }
        return condition();
    }

    // One drawing of the field, without a step of the game between drawings.
    struct Drawn {
        int Vertices = 0;
        // Summed from the commands' ElemCount, which ImGui counts in indices: a quad adds 6 here
        // and 4 to Vertices. The test asks only whether it is above zero.
        int AtlasVertices = 0;
        std::vector<ImDrawVert> Vertex;
    };
    // Uses a fresh list for each call, so the vertex counts of two drawings can be subtracted to
    // find what one change added.
    Drawn Draw()
    {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        // A reset list has no texture or clip rectangle. Both are pushed before the field adds its
        // first shape.
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.PushClipRectFullScreen();
        m_Field.Draw(Engine(), list, SCREEN_HEIGHT_F);
        Drawn drawn;
        drawn.Vertices = list.VtxBuffer.Size;
        // Copied out, because the list and its buffers end with this function.
        drawn.Vertex.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
        for (const ImDrawCmd& command : list.CmdBuffer)
            for (SDL_Texture* page : m_Atlas->Pages())
                if (command.GetTexID() == page)
                    drawn.AtlasVertices += static_cast<int>(command.ElemCount);
        return drawn;
    }

    // Gives null when no kind in the content has this name, which the caller has to check.
    Kav::Gameplay::Enemies::Enemy* Spawn(std::string_view kind)
    {
        for (const auto& settings : m_Content.Run.Enemies.Kinds)
            if (settings->Name == kind)
                return Kav::Gameplay::Enemies::EnemyManager::Instance->SpawnEnemy(*settings, 1.2f, false);
        return nullptr;
    }

    Kav::App::GameContent m_Content;
    ArtCatalog m_Catalog;
    SDL_Surface* m_Target = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<ArtAtlas> m_Atlas;
    FieldRenderer m_Field;
    bool m_ImGui = false;
};

TEST_F(FieldRendererFixture, AnEnemyFadesByItsDissolveAndFlashesWhenHit)
{
    Kav::Gameplay::Enemies::Enemy* enemy = Spawn("HellDog");
    ASSERT_NE(enemy, nullptr);
    auto* material = enemy->GetGameObject().GetComponent<Eng::MaterialProperties>();
    ASSERT_NE(material, nullptr);
    const Drawn field = Draw();
    EXPECT_GT(field.AtlasVertices, 0) << "the field draws from the atlas";

    // Fully dissolved (as it spawns), it is not drawn; fully there, its shadow and body are.
    material->SetFloat("_Dissolve", 1.0f);
    // Between these drawings only the material changes and the engine does not tick. The rest of
    // the field is therefore the same in both, and the difference is the enemy alone: two pictures
    // of 4 vertices.
    const Drawn without = Draw();
    material->SetFloat("_Dissolve", 0.0f);
    const Drawn with = Draw();
    ASSERT_EQ(with.Vertices - without.Vertices, 2 * 4);

    // Halfway, body and shadow are drawn at half their alpha.
    material->SetFloat("_Dissolve", 0.5f);
    const Drawn half = Draw();
    // Equal counts let the loop compare the two drawings vertex by vertex.
    ASSERT_EQ(half.Vertices, with.Vertices);
    int halved = 0;
    for (int i = 0; i < with.Vertices; ++i) {
        const int full = static_cast<int>(with.Vertex[static_cast<std::size_t>(i)].col >> IM_COL32_A_SHIFT);
        const int now = static_cast<int>(half.Vertex[static_cast<std::size_t>(i)].col >> IM_COL32_A_SHIFT);
        // A vertex whose alpha stayed the same belongs to the rest of the field. A changed one
        // must be near half, so 255 may become 125 to 129.
        if (full != now) {
            EXPECT_NEAR(now, full / 2, 2);
            ++halved;
        }
    }
    // Exactly the enemy's two quads have changed, so the dissolve has not touched another object.
    EXPECT_EQ(halved, 2 * 4);

    // The frame its health drops it gets its white silhouette on top.
    material->SetFloat("_Dissolve", 0.0f);
    enemy->TakeDamage(1.0f, false, nullptr);
    const Drawn hit = Draw();
    EXPECT_EQ(hit.Vertices - with.Vertices, 4);
    // The last vertex belongs to the last shape drawn, so finding white here also shows that the
    // flash lies on top.
    const ImU32 flash = hit.Vertex.back().col;
    // The mask drops the alpha byte, so the colour must be pure white while its strength is left
    // open.
    EXPECT_EQ(flash & 0x00FFFFFFu, 0x00FFFFFFu);
}

} // namespace
} // namespace DesktopTest
