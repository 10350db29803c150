#pragma once
// The catalog's pictures rasterised for one window: each at its reference size times the window's
// scale (its height over the reference 1920), enemies also as white silhouettes for their hit
// flashes, packed onto a few large textures so that the field and the icons draw as a handful of
// batches. DesktopApp builds it after the renderer opens and calls Prepare each frame: when the
// window's scale has changed, everything is rasterised again at the new sizes. Main thread only.

#include "app/desktop/ArtCatalog.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Kav::App::Desktop {

struct AtlasRegion {
    SDL_Texture* Texture = nullptr;
    float U0 = 0.0f, V0 = 0.0f, U1 = 0.0f, V1 = 0.0f;
    int Width = 0;
    int Height = 0;

    bool Valid() const { return Texture != nullptr; }
};

class ArtAtlas {
public:
    ArtAtlas(const ArtCatalog& catalog, SDL_Renderer& renderer);
    ~ArtAtlas();
    ArtAtlas(const ArtAtlas&) = delete;
    ArtAtlas& operator=(const ArtAtlas&) = delete;

    // Rasterises again when scale (window height over the reference height) differs from the one
    // of the last build by more than a hair. False with an error line when a picture failed.
    bool Prepare(float scale, std::string& error);

    const ArtCatalog& Catalog() const { return m_Catalog; }
    float Scale() const { return m_Scale; }
    int Builds() const { return m_Builds; }
    // The picture upright, or (for pictures rasterised turned) the copy nearest to turned
    // clockwise by radians on screen.
    const AtlasRegion& Region(PictureId picture, float radians = 0.0f) const;
    const AtlasRegion& Silhouette(PictureId picture, float radians = 0.0f) const;
    const std::vector<SDL_Texture*>& Pages() const { return m_Pages; }

private:
    void Release();

    const ArtCatalog& m_Catalog;
    SDL_Renderer& m_Renderer;
    float m_Scale = 0.0f;
    int m_Builds = 0;
    std::vector<SDL_Texture*> m_Pages;
    // By picture, then by turn.
    std::vector<std::vector<AtlasRegion>> m_Regions;
    std::vector<std::vector<AtlasRegion>> m_Silhouettes;
};

} // namespace Kav::App::Desktop
