// The atlas rasterises the shipped pictures for a window's scale and again only when the scale
// changes; turned pictures give the copy nearest the asked turn.

#include "app/desktop/ArtAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace DesktopTest {
namespace {

using namespace Kav::App::Desktop;

class ArtAtlasFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Error = LoadArtCatalog(std::string(KAV_CONTENT_DIR) + "/art", s_Catalog); }

    ArtAtlasFixture()
    {
        m_Target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        m_Renderer = m_Target ? SDL_CreateSoftwareRenderer(m_Target) : nullptr;
    }
    ~ArtAtlasFixture() override
    {
        m_Atlas.reset();
        if (m_Renderer)
            SDL_DestroyRenderer(m_Renderer);
        if (m_Target)
            SDL_FreeSurface(m_Target);
    }
    ArtAtlas& Atlas()
    {
        if (!m_Atlas)
            m_Atlas = std::make_unique<ArtAtlas>(s_Catalog, *m_Renderer);
        return *m_Atlas;
    }

    static inline ArtCatalog s_Catalog;
    static inline std::string s_Error;
    SDL_Surface* m_Target = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<ArtAtlas> m_Atlas;
};

TEST_F(ArtAtlasFixture, RasterisesAtTheWindowsScaleAndAgainOnlyWhenItChanges)
{
    ASSERT_EQ(s_Error, "");
    ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
    std::string error;
    const PictureId coin = s_Catalog.SpritePicture("GoldIcon");
    ASSERT_NE(coin, NO_PICTURE);

    ASSERT_TRUE(Atlas().Prepare(0.5f, error)) << error;
    EXPECT_EQ(Atlas().Builds(), 1);
    const int small = Atlas().Region(coin).Width;
    EXPECT_EQ(small, static_cast<int>(std::lround(s_Catalog.Pictures[static_cast<std::size_t>(coin)].ReferencePixels * 0.5f)));
    for (std::size_t i = 0; i < s_Catalog.Pictures.size(); ++i) {
        const AtlasRegion& region = Atlas().Region(static_cast<PictureId>(i));
        ASSERT_TRUE(region.Valid()) << s_Catalog.Pictures[i].File;
        EXPECT_LT(region.U0, region.U1);
        EXPECT_LT(region.V0, region.V1);
    }

    // A hair's change (a window a pixel taller) keeps the pictures; a new scale makes them again.
    ASSERT_TRUE(Atlas().Prepare(0.505f, error));
    EXPECT_EQ(Atlas().Builds(), 1);
    ASSERT_TRUE(Atlas().Prepare(1.0f, error)) << error;
    EXPECT_EQ(Atlas().Builds(), 2);
    EXPECT_NEAR(Atlas().Region(coin).Width, 2 * small, 1);
}

TEST_F(ArtAtlasFixture, AnEnemyHasATurnedCopyAndASilhouetteForEveryTurn)
{
    ASSERT_EQ(s_Error, "");
    ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(Atlas().Prepare(0.5f, error)) << error;
    const EnemyArt* skeleton = s_Catalog.Enemy("Skeleton");
    ASSERT_NE(skeleton, nullptr);
    const float step = 6.28318531f / ArtCatalog::ENEMY_TURNS;
    const AtlasRegion& upright = Atlas().Region(skeleton->Picture, 0.0f);
    // Nearest copy: a little off a turn is that turn; a full turn round is upright again.
    EXPECT_EQ(&Atlas().Region(skeleton->Picture, step * 0.4f), &upright);
    EXPECT_NE(&Atlas().Region(skeleton->Picture, step), &upright);
    EXPECT_EQ(&Atlas().Region(skeleton->Picture, 6.28318531f), &upright);
    EXPECT_EQ(&Atlas().Region(skeleton->Picture, -step), &Atlas().Region(skeleton->Picture, step * (ArtCatalog::ENEMY_TURNS - 1)));
    for (int turn = 0; turn < ArtCatalog::ENEMY_TURNS; ++turn)
        EXPECT_TRUE(Atlas().Silhouette(skeleton->Picture, step * static_cast<float>(turn)).Valid()) << turn;
    // Pictures of the screens have no silhouette.
    EXPECT_FALSE(Atlas().Silhouette(s_Catalog.SpritePicture("GoldIcon")).Valid());
}

} // namespace
} // namespace DesktopTest
