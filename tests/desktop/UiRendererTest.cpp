// The widgets as the front end draws them from the UI model's draw list: fills cut where the model
// says, the model's bottom-left origin flipped once, clips kept, rich-text colours honoured, and
// nothing drawn for what the model makes transparent. Also the rewarded advert's overlay, which
// reaches the screen through the same list.

#include "app/desktop/ArtAtlas.h"
#include "app/desktop/ArtCatalog.h"
#include "app/desktop/UiRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "support/HeadlessEngine.h"
#include "vendors/mediation/AdvertOverlay.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <ostream>
#include <vector>

namespace DesktopTest {
namespace {

using Kav::App::Desktop::UiRenderer;

constexpr float SCREEN_WIDTH = 540.0f;
constexpr float SCREEN_HEIGHT = 960.0f;

// A Dear ImGui context with its built-in font and one list to draw into, as the front end has.
class UiRendererFixture : public ::testing::Test {
protected:
    UiRendererFixture()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {SCREEN_WIDTH, SCREEN_HEIGHT};
        io.DeltaTime = 1.0f / 60.0f;
        m_Font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        m_List = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        m_List->_ResetForNewFrame();
        m_List->PushTextureID(io.Fonts->TexID);
        m_List->PushClipRectFullScreen();
    }
    ~UiRendererFixture() override
    {
        m_List.reset();
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }

    void Draw(const std::vector<Platform::UiDrawItem>& items) { UiRenderer().Draw(items, *m_List, *m_Font, SCREEN_HEIGHT); }

    struct Bounds {
        float MinX = 1e9f, MinY = 1e9f, MaxX = -1e9f, MaxY = -1e9f;
    };
    // The box of every vertex drawn so far in this colour (alpha ignored); none when not drawn.
    std::optional<Bounds> BoundsOf(ImU32 rgb) const
    {
        Bounds bounds;
        bool any = false;
        for (const ImDrawVert& vertex : m_List->VtxBuffer) {
            if ((vertex.col & ~IM_COL32_A_MASK) != (rgb & ~IM_COL32_A_MASK) || (vertex.col & IM_COL32_A_MASK) == 0)
                continue;
            any = true;
            bounds.MinX = std::min(bounds.MinX, vertex.pos.x);
            bounds.MinY = std::min(bounds.MinY, vertex.pos.y);
            bounds.MaxX = std::max(bounds.MaxX, vertex.pos.x);
            bounds.MaxY = std::max(bounds.MaxY, vertex.pos.y);
        }
        return any ? std::optional<Bounds>(bounds) : std::nullopt;
    }
    int VertexCount() const { return m_List->VtxBuffer.Size; }
    const ImDrawList& List() const { return *m_List; }
    ImDrawList& EditList() { return *m_List; }
    // An empty list again, as at the start of a frame.
    void ResetList()
    {
        m_List->_ResetForNewFrame();
        m_List->PushTextureID(ImGui::GetIO().Fonts->TexID);
        m_List->PushClipRectFullScreen();
    }

    // An axis-aligned widget of the model: bottom-left x, y, width, height in screen pixels.
    static Platform::UiDrawItem Item(Platform::e_GraphicKind kind, float x, float y, float width, float height,
                                     Platform::UiColor color)
    {
        Platform::UiDrawItem item;
        item.Kind = kind;
        item.Corners[0] = {x, y};
        item.Corners[1] = {x, y + height};
        item.Corners[2] = {x + width, y + height};
        item.Corners[3] = {x + width, y};
        item.Color = color;
        return item;
    }

private:
    ImFont* m_Font = nullptr;
    std::unique_ptr<ImDrawList> m_List;
};

constexpr Platform::UiColor GREEN{0.0f, 1.0f, 0.0f, 1.0f};
constexpr ImU32 GREEN_PACKED = IM_COL32(0, 255, 0, 255);
// Smooth edges move a shape's opaque vertices half a pixel inwards.
constexpr float AA_INSET = 0.51f;

struct FillCase {
    const char* Name;
    Platform::e_FillMethod Method;
    float Amount;
    // Expected box in ImGui's pixels (top-left origin) of a 200 x 100 image at (100, 100).
    float MinX, MinY, MaxX, MaxY;
};

std::ostream& operator<<(std::ostream& out, const FillCase& c) { return out << c.Name; }

class UiFillTest : public UiRendererFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, DrawsTheFilledShareOfTheRectangle)
{
    const FillCase& c = GetParam();
    Platform::UiDrawItem image = Item(Platform::e_GraphicKind::Image, 100, 100, 200, 100, GREEN);
    image.Filled = true;
    image.FillMethod = c.Method;
    image.FillAmount = c.Amount;
    Draw({image});
    const auto bounds = BoundsOf(GREEN_PACKED);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->MinX, c.MinX, AA_INSET);
    EXPECT_NEAR(bounds->MinY, c.MinY, AA_INSET);
    EXPECT_NEAR(bounds->MaxX, c.MaxX, AA_INSET);
    EXPECT_NEAR(bounds->MaxY, c.MaxY, AA_INSET);
}

// The image spans x 100..300 and, flipped on a 960 pixel screen, y 760..860.
INSTANTIATE_TEST_SUITE_P(Cases, UiFillTest,
                         ::testing::Values(FillCase{"Full", Platform::e_FillMethod::Horizontal, 1.0f, 100, 760, 300, 860},
                                           FillCase{"HorizontalFromTheLeft", Platform::e_FillMethod::Horizontal, 0.25f,
                                                    100, 760, 150, 860},
                                           FillCase{"VerticalFromTheBottom", Platform::e_FillMethod::Vertical, 0.5f, 100,
                                                    810, 300, 860},
                                           FillCase{"RadialHalfIsTheRightHalf", Platform::e_FillMethod::Radial360, 0.5f,
                                                    200, 760, 300, 860},
                                           FillCase{"AboveOneIsFull", Platform::e_FillMethod::Vertical, 3.0f, 100, 760,
                                                    300, 860}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.Name; });

TEST_F(UiRendererFixture, AnEmptyFillAndATransparentWidgetDrawNothing)
{
    Platform::UiDrawItem empty = Item(Platform::e_GraphicKind::Image, 0, 0, 50, 50, GREEN);
    empty.Filled = true;
    empty.FillAmount = 0.0f;
    Platform::UiDrawItem clear = Item(Platform::e_GraphicKind::Text, 0, 0, 200, 50, {1, 1, 1, 0});
    clear.Text = "hidden";
    clear.FontSize = 30;
    const int before = VertexCount();
    Draw({empty, clear});
    EXPECT_EQ(VertexCount(), before);
}

TEST_F(UiRendererFixture, AClippedWidgetDrawsInsideItsFlippedClip)
{
    Platform::UiDrawItem image = Item(Platform::e_GraphicKind::Image, 0, 0, 540, 960, GREEN);
    image.Clipped = true;
    image.Clip = {10, 20, 100, 200};
    Draw({image});
    const auto clipped = std::find_if(List().CmdBuffer.begin(), List().CmdBuffer.end(), [](const ImDrawCmd& command) {
        return command.ElemCount > 0 && command.ClipRect.x == 10.0f && command.ClipRect.z == 110.0f;
    });
    ASSERT_NE(clipped, List().CmdBuffer.end());
    EXPECT_FLOAT_EQ(clipped->ClipRect.y, SCREEN_HEIGHT - 220.0f);
    EXPECT_FLOAT_EQ(clipped->ClipRect.w, SCREEN_HEIGHT - 20.0f);
}

TEST_F(UiRendererFixture, RichTextColoursItsRunsAndDrawsItsIconInsideTheLine)
{
    Platform::UiDrawItem text = Item(Platform::e_GraphicKind::Text, 100, 500, 340, 60, {1, 1, 1, 1});
    text.Text = "+5 <color=#FF0000>crit</color> <sprite=1>";
    text.FontSize = 40;
    Draw({text});
    const auto red = BoundsOf(IM_COL32(255, 0, 0, 255));
    const auto white = BoundsOf(IM_COL32(255, 255, 255, 255));
    ASSERT_TRUE(red);
    ASSERT_TRUE(white);
    // The coloured run follows the white one on the same line, inside the widget (y 400..460).
    EXPECT_GT(red->MinX, white->MinX);
    EXPECT_GE(red->MinY, 400.0f - 1.0f);
    EXPECT_LE(red->MaxY, 460.0f + 1.0f);
    // The gold icon comes last.
    const auto gold = BoundsOf(ImGui::ColorConvertFloat4ToU32({1.0f, 0.8f, 0.15f, 1.0f}));
    ASSERT_TRUE(gold);
    EXPECT_GT(gold->MinX, red->MaxX);
}

TEST_F(UiRendererFixture, TheBossBannerDrawsItsWordsAndNoneOfItsTags)
{
    // The level banner of a boss level, as the run writes it into its floating text.
    Platform::UiDrawItem banner = Item(Platform::e_GraphicKind::Text, 20, 400, 500, 300, {1, 1, 1, 1});
    banner.Text = "Level 10<size=50%><br><br><color=yellow><size=70%>Boss incoming";
    banner.FontSize = 60;
    Draw({banner});
    // One quad per visible glyph and one for its drop shadow (light text gets one): "Level10" and
    // "Bossincoming", not a '<' or an '=' among them.
    EXPECT_EQ(VertexCount(), 2 * 4 * (7 + 12));
    const auto white = BoundsOf(IM_COL32(255, 255, 255, 255));
    const auto yellow = BoundsOf(IM_COL32(255, 255, 0, 255));
    ASSERT_TRUE(white);
    ASSERT_TRUE(yellow);
    // The warning stands two half lines below the level.
    EXPECT_GT(yellow->MinY, white->MaxY + 60.0f * 0.5f - 1.0f);
}

TEST_F(UiRendererFixture, ALongTextWrapsBetweenWordsInsideItsWidth)
{
    Platform::UiDrawItem text = Item(Platform::e_GraphicKind::Text, 100, 300, 200, 400, {1, 1, 1, 1});
    text.Text = "Hi, before you get started, we would like to ask you about the data we collect";
    text.FontSize = 20;
    Draw({text});
    const auto white = BoundsOf(IM_COL32(255, 255, 255, 255));
    ASSERT_TRUE(white);
    // Several lines, none past the widget's sides (x 100..300).
    EXPECT_GE(white->MinX, 100.0f - 1.0f);
    EXPECT_LE(white->MaxX, 300.0f + 1.0f);
    EXPECT_GT(white->MaxY - white->MinY, 3 * 20.0f);
}

TEST_F(UiRendererFixture, TheRewardedAdvertsOverlayShowsItsCountdownAndCloseButton)
{
    KavTest::HeadlessEngine headless;
    bool finished = false;
    Vendors::AdvertOverlay::Create(headless.Engine(), Vendors::e_AdvertFormat::Rewarded, 5.0,
                                   [&finished](bool) { finished = true; });
    headless.Frames(2);
    const std::vector<Platform::UiDrawItem> items = headless.Engine().GetModule<Eng::UiSystem>().DrawList();
    const auto* countdown = Eng::FindComponent<Eng::Text>(headless.Engine(), Vendors::AdvertOverlay::COUNTDOWN_PATH);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const Platform::UiDrawItem& item) {
        return item.Kind == Platform::e_GraphicKind::Text && item.Text == countdown->GetText() && item.Color.A > 0.0f;
    })) << "the countdown is not in the draw list";
    ASSERT_NE(headless.Engine().Find(Vendors::AdvertOverlay::CLOSE_BUTTON_PATH), nullptr);
    const int before = VertexCount();
    Draw(items);
    EXPECT_GT(VertexCount(), before);
    EXPECT_FALSE(finished);
}

// With the shipped art: a disabled button (the model fades it) turns grey. A panel-like button
// takes the grey panel picture; an icon button keeps its own icon, greyed, instead of turning into
// a blank grey square.
class DisabledButtonArtTest : public UiRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Kav::App::Desktop::LoadArtCatalog(std::string(KAV_CONTENT_DIR) + "/art", m_Catalog), "");
        m_Target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        m_Renderer = m_Target ? SDL_CreateSoftwareRenderer(m_Target) : nullptr;
        ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
        m_Atlas = std::make_unique<Kav::App::Desktop::ArtAtlas>(m_Catalog, *m_Renderer);
        std::string error;
        ASSERT_TRUE(m_Atlas->Prepare(0.5f, error)) << error;
    }
    void TearDown() override
    {
        m_Atlas.reset();
        if (m_Renderer)
            SDL_DestroyRenderer(m_Renderer);
        if (m_Target)
            SDL_FreeSurface(m_Target);
    }
    void DrawWithArt(const std::vector<Platform::UiDrawItem>& items)
    {
        UiRenderer renderer;
        renderer.SetArt(m_Atlas.get());
        renderer.Draw(items, EditList(), *ImGui::GetIO().Fonts->Fonts[0], SCREEN_HEIGHT);
    }
    const Kav::App::Desktop::AtlasRegion& RegionOf(std::string_view sprite) const
    {
        return m_Atlas->Region(m_Catalog.SpritePicture(sprite));
    }
    // Whether every drawn vertex samples inside the sprite's picture.
    bool AllVerticesIn(const Kav::App::Desktop::AtlasRegion& region) const
    {
        const float eps = 1e-5f;
        for (const ImDrawVert& vertex : List().VtxBuffer)
            if (vertex.uv.x < region.U0 - eps || vertex.uv.x > region.U1 + eps || vertex.uv.y < region.V0 - eps ||
                vertex.uv.y > region.V1 + eps)
                return false;
        return List().VtxBuffer.Size > 0;
    }

private:
    Kav::App::Desktop::ArtCatalog m_Catalog;
    SDL_Surface* m_Target = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<Kav::App::Desktop::ArtAtlas> m_Atlas;
};

TEST_F(DisabledButtonArtTest, AnIconButtonKeepsItsIconAndAPanelButtonTakesTheGreyPanel)
{
    struct Case {
        const char* Sprite;
        const char* DrawnFrom;
    };
    for (const Case& c : {Case{"PauseButton", "PauseButton"}, Case{"InfoButton", "InfoButton"},
                          Case{"GreenButton", "DisabledButton"}}) {
        SCOPED_TRACE(c.Sprite);
        ResetList();
        Platform::UiDrawItem button = Item(Platform::e_GraphicKind::Image, 100, 100, 80, 80, {1.0f, 1.0f, 1.0f, 0.5f});
        button.Sprite = c.Sprite;
        ASSERT_TRUE(RegionOf(c.DrawnFrom).Valid());
        DrawWithArt({button});
        EXPECT_TRUE(AllVerticesIn(RegionOf(c.DrawnFrom)));
        // Greyed: no channel of its tint stays at full.
        for (const ImDrawVert& vertex : List().VtxBuffer)
            ASSERT_LT(vertex.col & 0xFFu, 0xF0u);
    }
}

} // namespace
} // namespace DesktopTest
