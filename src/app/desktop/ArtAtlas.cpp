/*
 * Draws every picture of the catalog at the size a given scale calls for, packs the results onto a
 * few large textures, and answers which part of which texture shows a picture at a given angle.
 * Prepare must run before the lookups find anything: it rasterises each picture once per turn,
 * places the pieces on pages, uploads the pages and fills the region tables. Region and Silhouette
 * then only index those tables, through Pick. A change of scale beyond the tolerance releases all
 * textures and regions and builds them again, so callers must not keep a region across Prepare.
 */
#include "app/desktop/ArtAtlas.h"

#include "app/desktop/SvgPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Kav::App::Desktop {

namespace {

constexpr int PAGE_PIXELS = 2048;
// Clear pixels left to the right of and below each piece, so that linear filtering at an edge does
// not pick up the neighbour.
constexpr int PADDING = 2;
constexpr int FEWEST_PIXELS = 4;
// Together with the padding this stays below PAGE_PIXELS, so any piece fits on an empty page and
// the packing needs no case for one that is too large.
constexpr int MOST_PIXELS = 1024;
// A fraction of the scale last built, not an absolute difference.
constexpr float SCALE_TOLERANCE_F = 0.02f;

// One rasterised picture at one turn, on its way to a page. Surface is a plain owning pointer that
// the struct does not free; Prepare does that on each way out.
struct Piece {
    SDL_Surface* Surface = nullptr;
    PictureId Picture = NO_PICTURE;
    bool Silhouette = false;
    int Turn = 0;
    int Page = 0;
    int X = 0;
    int Y = 0;
};

// Gives a new surface with the same shape in plain white, or null if the conversion fails. The
// source is untouched and both surfaces need freeing.
SDL_Surface* WhiteCopy(SDL_Surface* source)
{
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy)
        return nullptr;
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        auto* row = static_cast<uint8_t*>(copy->pixels) + static_cast<std::ptrdiff_t>(y) * copy->pitch;
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform. The fourth
        // byte is left alone, as it holds the outline.
        for (int x = 0; x < copy->w; ++x)
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(copy);
    return copy;
}

} // namespace

ArtAtlas::ArtAtlas(const ArtCatalog& catalog, SDL_Renderer& renderer) : m_Catalog(catalog), m_Renderer(renderer) {}

// The renderer must still exist at this point, because its textures are destroyed here.
ArtAtlas::~ArtAtlas() { Release(); }

void ArtAtlas::Release()
{
    for (SDL_Texture* page : m_Pages)
        SDL_DestroyTexture(page);
    m_Pages.clear();
    m_Regions.clear();
    m_Silhouettes.clear();
}

namespace {

// Rounds the angle to the nearest prepared turn. An unknown picture, or one without turns in this
// table, gives a default region, which is static so that the reference stays valid.
const AtlasRegion& Pick(const std::vector<std::vector<AtlasRegion>>& regions, PictureId picture, float radians)
{
    static const AtlasRegion NONE;
    if (picture < 0 || static_cast<std::size_t>(picture) >= regions.size())
        return NONE;
    const std::vector<AtlasRegion>& turns = regions[static_cast<std::size_t>(picture)];
    if (turns.empty())
        return NONE;
    constexpr float FULL_TURN_F = 6.28318531f;
    const int count = static_cast<int>(turns.size());
    const int index = static_cast<int>(std::lround(radians / FULL_TURN_F * static_cast<float>(count)));
    // The remainder of a negative number is negative in C++, hence the second step: with 8 turns,
    // minus a quarter turn gives index -2, then 6.
    return turns[static_cast<std::size_t>(((index % count) + count) % count)];
}

} // namespace

const AtlasRegion& ArtAtlas::Region(PictureId picture, float radians) const { return Pick(m_Regions, picture, radians); }

const AtlasRegion& ArtAtlas::Silhouette(PictureId picture, float radians) const
{
    return Pick(m_Silhouettes, picture, radians);
}

bool ArtAtlas::Prepare(float scale, std::string& error)
{
    // After a build at 2.0, scales from about 1.96 to 2.04 keep the present textures, which spares
    // a full rebuild for tiny size changes.
    if (m_Scale > 0.0f && std::fabs(scale - m_Scale) <= m_Scale * SCALE_TOLERANCE_F)
        return true;
    Release();
    m_Scale = scale;
    ++m_Builds;

    std::vector<Piece> pieces;
    // The textures take copies of the pixels, so the surfaces are needed only until the end of
    // this call.
    auto freeAll = [&pieces] {
        for (Piece& piece : pieces)
            SDL_FreeSurface(piece.Surface);
    };
    const auto& pictures = m_Catalog.Pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        // A picture that turns gets a larger canvas by this factor, and the same factor goes to
        // the rasteriser below.
        const float spread = picture.Turns > 1 ? ArtCatalog::TURN_SPREAD_F : 1.0f;
        const float longer = std::clamp(picture.ReferencePixels * scale * spread, static_cast<float>(FEWEST_PIXELS),
                                        static_cast<float>(MOST_PIXELS));
        // Aspect is width over height, and the longer side gets the full length: with 100 pixels,
        // aspect 2 gives 100 by 50 and aspect 0.5 gives 50 by 100. Very thin pictures are held at
        // FEWEST_PIXELS on the short side.
        const int width = std::max(FEWEST_PIXELS, static_cast<int>(std::lround(picture.Aspect >= 1.0f ? longer : longer * picture.Aspect)));
        const int height = std::max(FEWEST_PIXELS, static_cast<int>(std::lround(picture.Aspect >= 1.0f ? longer / picture.Aspect : longer)));
        std::string readError;
        const std::string text = ReadSvgText(picture.Path, readError);
        const int turns = std::max(1, picture.Turns);
        for (int turn = 0; turn < turns; ++turn) {
            // Turn 2 of 8 is drawn at 90 degrees, matching the index Pick computes for that angle.
            const float degrees = 360.0f * static_cast<float>(turn) / static_cast<float>(turns);
            SDL_Surface* surface =
                readError.empty() ? RasterizeSvg(text, "art/" + picture.File, width, height, readError, degrees,
                                                 turns > 1 ? ArtCatalog::TURN_SPREAD_F : 1.0f)
                                  : nullptr;
            if (!surface) {
                freeAll();
                error = readError.empty() ? "art/" + picture.File + ": cannot read the picture" : readError;
                return false;
            }
            // The white copy is a piece of its own with the same picture and turn. If it cannot be
            // made, that turn's silhouette keeps the default region.
            if (picture.Silhouette)
                if (SDL_Surface* white = WhiteCopy(surface))
                    pieces.push_back({white, static_cast<PictureId>(i), true, turn});
            pieces.push_back({surface, static_cast<PictureId>(i), false, turn});
        }
    }

    // Shelves, the field's pictures first and tallest first, onto as many square pages as it takes.
    std::vector<std::size_t> order(pieces.size());
    // Indices are sorted, not the pieces, so that the comparison can look up each piece by its
    // place in the list.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool fieldA = pictures[static_cast<std::size_t>(pieces[a].Picture)].OnField;
        const bool fieldB = pictures[static_cast<std::size_t>(pieces[b].Picture)].OnField;
        if (fieldA != fieldB)
            return fieldA;
        return pieces[a].Surface->h > pieces[b].Surface->h;
    });
    int page = 0, x = 0, y = 0, shelf = 0;
    std::vector<int> pageHeights{0};
    for (std::size_t index : order) {
        Piece& piece = pieces[index];
        const int w = piece.Surface->w + PADDING;
        const int h = piece.Surface->h + PADDING;
        // A full row starts a new shelf below the tallest piece of the last one. Pieces 1000 wide
        // take 1002 each, so two fit and the third moves down.
        if (x + w > PAGE_PIXELS) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // This comes after the row check because moving down a shelf may be what runs off the
        // page.
        if (y + h > PAGE_PIXELS) {
            ++page;
            pageHeights.push_back(0);
            x = y = shelf = 0;
        }
        piece.Page = page;
        piece.X = x;
        piece.Y = y;
        x += w;
        // The maximum is needed because the first picture off the field may be taller than the
        // field's pictures already on its shelf.
        shelf = std::max(shelf, h);
        pageHeights[static_cast<std::size_t>(page)] = std::max(pageHeights[static_cast<std::size_t>(page)], y + h);
    }

    // Every picture gets a full set of default regions first, so the page loop can write by
    // picture and turn in any order.
    m_Regions.assign(pictures.size(), {});
    m_Silhouettes.assign(pictures.size(), {});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto turns = static_cast<std::size_t>(std::max(1, pictures[i].Turns));
        m_Regions[i].resize(turns);
        if (pictures[i].Silhouette)
            m_Silhouettes[i].resize(turns);
    }
    for (std::size_t p = 0; p < pageHeights.size(); ++p) {
        // A page is only as tall as what it holds. An empty catalog still makes one page, and the
        // minimum of 1 keeps its height valid.
        const int height = std::max(1, pageHeights[p]);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, PAGE_PIXELS, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!sheet) {
            freeAll();
            error = std::string("art: cannot make the picture atlas: ") + SDL_GetError();
            return false;
        }
        SDL_FillRect(sheet, nullptr, 0);
        for (Piece& piece : pieces) {
            if (piece.Page != static_cast<int>(p))
                continue;
            // Copies colour and alpha as they are. Blending onto the clear sheet would alter the
            // soft edges.
            SDL_SetSurfaceBlendMode(piece.Surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{piece.X, piece.Y, piece.Surface->w, piece.Surface->h};
            SDL_BlitSurface(piece.Surface, nullptr, sheet, &at);
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(&m_Renderer, sheet);
        SDL_FreeSurface(sheet);
        if (!texture) {
            freeAll();
            error = std::string("art: cannot make the picture atlas: ") + SDL_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        m_Pages.push_back(texture);
        for (Piece& piece : pieces) {
            if (piece.Page != static_cast<int>(p))
                continue;
            AtlasRegion region;
            region.Texture = texture;
            region.Width = piece.Surface->w;
            region.Height = piece.Surface->h;
            region.U0 = static_cast<float>(piece.X) / PAGE_PIXELS;
            // Divides by this page's own height, not PAGE_PIXELS, as pages are cut to their
            // content: on a page 512 high, y 256 is 0.5.
            region.V0 = static_cast<float>(piece.Y) / static_cast<float>(height);
            region.U1 = static_cast<float>(piece.X + piece.Surface->w) / PAGE_PIXELS;
            region.V1 = static_cast<float>(piece.Y + piece.Surface->h) / static_cast<float>(height);
            (piece.Silhouette ? m_Silhouettes : m_Regions)[static_cast<std::size_t>(piece.Picture)]
                                                          [static_cast<std::size_t>(piece.Turn)] = region;
        }
    }
    freeAll();
    return true;
}

} // namespace Kav::App::Desktop
