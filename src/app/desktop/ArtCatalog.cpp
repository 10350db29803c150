/*
 * Turns art.json into the flat ArtCatalog and proves that its pictures can be drawn.
 * LoadArtCatalog parses the JSON and hands it to a Reader, whose Read walks the sections and
 * passes each picture entry through Picture, which returns an index into the one shared list.
 * Entries that name the same file share an index and merge their demands. A fault in the JSON
 * travels up as an ArtError and leaves as a single line of text. A second pass over the finished
 * list opens the files, fills in Aspect and rasterises each as a trial. The lookups at the end
 * search the maps that Read filled.
 */
#include "app/desktop/ArtCatalog.h"

#include "app/desktop/SvgPicture.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Kav::App::Desktop {

namespace {

using Json = nlohmann::json;

constexpr float DEFAULT_SIZE_F = 128.0f;
constexpr float MAX_SIZE_F = 2048.0f;
constexpr float MAX_SLICE_F = 0.5f;

// The one line of a fault in art.json.
struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serves one Read and writes straight into the caller's catalog, so after a fault the catalog
// holds whatever was read up to then. Both the catalog and the JSON must outlive the call.
class Reader {
public:
    Reader(const std::filesystem::path& directory, ArtCatalog& catalog) : m_Directory(directory), m_Catalog(catalog) {}

    // The path is the dotted place in the JSON, so a bad size gives "art/art.json: Sprites.x.Size:
    // expected a number from 1 to 2048". It never returns, which is why callers use their
    // iterators right after a check without an else.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const
    {
        throw ArtError("art/" + std::string(ArtCatalog::FILE_NAME) + ": " + path + ": expected " + what);
    }

    // A picture entry: "file.svg" or {"File": "file.svg", "Size": pixels, "Slice": share}.
    PictureId Picture(const Json& entry, const std::string& path, float defaultSize, bool silhouette = false, int turns = 1)
    {
        // The path decides more than the error text: whatever is not a sprite or the icon counts
        // as drawn on the field, which covers the entries of Field, Enemies and Sceneries. A new
        // section of screen pictures would have to be excluded here.
        const bool onField = !path.starts_with("Sprites.") && path != "Icon";
        std::string file;
        float size = defaultSize;
        bool sliced = false;
        float slice = 0.0f;
        if (entry.is_string()) {
            file = entry.get<std::string>();
        } else if (entry.is_object()) {
            const auto fileAt = entry.find("File");
            if (fileAt == entry.end() || !fileAt->is_string())
                Fail(path + ".File", "a string (missing)");
            file = fileAt->get<std::string>();
            if (const auto sizeAt = entry.find("Size"); sizeAt != entry.end()) {
                if (!sizeAt->is_number() || sizeAt->get<double>() <= 0.0 || sizeAt->get<double>() > MAX_SIZE_F)
                    Fail(path + ".Size", "a number from 1 to 2048");
                size = sizeAt->get<float>();
            }
            // A Slice of 0 still marks the picture as sliced; leaving Slice out does not. The
            // share stays under 0.5 because two corners along one side must leave something
            // between them.
            if (const auto sliceAt = entry.find("Slice"); sliceAt != entry.end()) {
                if (!sliceAt->is_number() || sliceAt->get<double>() < 0.0 || sliceAt->get<double>() >= MAX_SLICE_F)
                    Fail(path + ".Slice", "a number from 0 to less than 0.5");
                sliced = true;
                slice = sliceAt->get<float>();
            }
        } else {
            Fail(path, "a file name or an object");
        }
        // Only a bare name passes: no folders, and the ending in lower case. Since known files are
        // found by comparing this text, one file has one spelling.
        if (file.empty() || !file.ends_with(".svg") || file.find('/') != std::string::npos || file.find('\\') != std::string::npos)
            Fail(path, "the name of an .svg file of the art folder");
        // A file is listed once, however many entries name it, and the entries' wishes are joined:
        // asked for at 128 and again at 256, it is kept at 256. Flags can only turn on. Pictures
        // are appended and not removed, so indices given out earlier stay right.
        for (std::size_t i = 0; i < m_Catalog.Pictures.size(); ++i) {
            // The qualified name is needed because Picture alone means the method inside this
            // class.
            Desktop::Picture& known = m_Catalog.Pictures[i];
            if (known.File == file) {
                known.ReferencePixels = std::max(known.ReferencePixels, size);
                known.Silhouette = known.Silhouette || silhouette;
                known.Turns = std::max(known.Turns, turns);
                known.OnField = known.OnField || onField;
                // An unsliced entry leaves an earlier slice as it is. Two sliced ones keep the
                // larger share: 0.2 and then 0.3 give 0.3.
                if (sliced) {
                    known.Slice = known.Sliced ? std::max(known.Slice, slice) : slice;
                    known.Sliced = true;
                }
                return static_cast<PictureId>(i);
            }
        }
        Desktop::Picture picture;
        picture.File = file;
        picture.Path = m_Directory / file;
        picture.ReferencePixels = size;
        picture.Silhouette = silhouette;
        picture.Turns = turns;
        picture.OnField = onField;
        picture.Sliced = sliced;
        picture.Slice = slice;
        m_Catalog.Pictures.push_back(std::move(picture));
        return static_cast<PictureId>(m_Catalog.Pictures.size() - 1);
    }

    // The reference points into root, so the loops over it rely on root staying alive. A missing
    // key and one of the wrong type give different messages.
    const Json& Object(const Json& root, const std::string& key) const
    {
        const auto at = root.find(key);
        if (at == root.end() || !at->is_object())
            Fail(key, std::string("an object") + (at == root.end() ? " (missing)" : ""));
        return *at;
    }

    void Read(const Json& root)
    {
        if (!root.is_object())
            Fail("(root)", "an object");
        // Read before the sections because each of them passes it on to Picture as the size of
        // entries without their own.
        float defaultSize = DEFAULT_SIZE_F;
        if (const auto at = root.find("DefaultSize"); at != root.end()) {
            if (!at->is_number() || at->get<double>() <= 0.0)
                Fail("DefaultSize", "a number greater than 0");
            defaultSize = at->get<float>();
        }
        const auto icon = root.find("Icon");
        if (icon == root.end())
            Fail("Icon", "a file name or an object (missing)");
        m_Catalog.Icon = Picture(*icon, "Icon", defaultSize);
        for (const auto& [sprite, entry] : Object(root, "Sprites").items())
            m_Catalog.Sprites[sprite] = Picture(entry, "Sprites." + sprite, defaultSize);

        const Json& field = Object(root, "Field");
        // The position in FIELD_ART_KEYS is also the e_FieldArt value, so the two lists must keep
        // the same order. Each key is required.
        for (std::size_t i = 0; i < std::size(FIELD_ART_KEYS); ++i) {
            const std::string key(FIELD_ART_KEYS[i]);
            const auto at = field.find(key);
            if (at == field.end())
                Fail("Field." + key, "a file name or an object (missing)");
            m_Catalog.Field[i] = Picture(*at, "Field." + key, defaultSize);
        }
        // The loop above finds missing keys; this one refuses extra ones, so that a stray name is
        // reported instead of ignored.
        for (const auto& [key, entry] : field.items())
            if (std::find(std::begin(FIELD_ART_KEYS), std::end(FIELD_ART_KEYS), key) == std::end(FIELD_ART_KEYS))
                Fail("Field." + key, "one of the field's things (Tower, Bow, Cart, ...)");

        for (const auto& [kind, entry] : Object(root, "Enemies").items()) {
            const std::string path = "Enemies." + kind;
            EnemyArt art;
            // Enemies ask for a silhouette and 16 turns, one every 22.5 degrees.
            art.Picture = Picture(entry, path, defaultSize, true, ArtCatalog::ENEMY_TURNS);
            // An entry given as a plain file name cannot carry the flag and stays a ground kind.
            if (entry.is_object())
                if (const auto at = entry.find("Flying"); at != entry.end()) {
                    if (!at->is_boolean())
                        Fail(path + ".Flying", "true or false");
                    art.Flying = at->get<bool>();
                }
            m_Catalog.Enemies[kind] = art;
        }

        for (const auto& [name, entry] : Object(root, "Sceneries").items()) {
            const std::string path = "Sceneries." + name;
            if (!entry.is_object())
                Fail(path, "an object");
            SceneryArt scenery;
            const auto ground = entry.find("Ground");
            if (ground == entry.end() || !ground->is_array() || ground->size() != 3)
                Fail(path + ".Ground", "an array of three whole numbers from 0 to 255");
            uint8_t* channels[] = {&scenery.Ground.R, &scenery.Ground.G, &scenery.Ground.B};
            for (std::size_t c = 0; c < 3; ++c) {
                const Json& value = (*ground)[c];
                if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 255)
                    Fail(path + ".Ground[" + std::to_string(c) + "]", "a whole number from 0 to 255");
                *channels[c] = static_cast<uint8_t>(value.get<int>());
            }
            // Both lists may be absent and then stay empty. The comparison below goes through
            // string_view so that it compares the text, not the pointers.
            for (const char* list : {"Trees", "Marks"}) {
                const auto at = entry.find(list);
                if (at == entry.end())
                    continue;
                if (!at->is_array())
                    Fail(path + "." + list, "an array");
                auto& into = std::string_view(list) == "Trees" ? scenery.Trees : scenery.Marks;
                for (std::size_t i = 0; i < at->size(); ++i)
                    into.push_back(Picture((*at)[i], path + "." + list + "[" + std::to_string(i) + "]", defaultSize));
            }
            if (const auto at = entry.find("MarkSpacing"); at != entry.end()) {
                if (!at->is_number() || at->get<double>() < 0.5)
                    Fail(path + ".MarkSpacing", "a number of 0.5 or more");
                scenery.MarkSpacing = at->get<float>();
            }
            // Without a Tile the scenery keeps NO_PICTURE, which marks it as a static one.
            if (const auto at = entry.find("Tile"); at != entry.end())
                scenery.Tile = Picture(*at, path + ".Tile", defaultSize);
            m_Catalog.Sceneries[name] = std::move(scenery);
        }
    }

private:
    std::filesystem::path m_Directory;
    ArtCatalog& m_Catalog;
};

} // namespace

// The map compares without building a std::string, so a lookup by string_view allocates nothing.
PictureId ArtCatalog::SpritePicture(std::string_view sprite) const
{
    const auto at = Sprites.find(sprite);
    return at == Sprites.end() ? NO_PICTURE : at->second;
}

// Null for an unknown kind. The pointer leads into the map, so it lasts only until the catalog is
// loaded again or destroyed.
const EnemyArt* ArtCatalog::Enemy(std::string_view kind) const
{
    const auto at = Enemies.find(kind);
    return at == Enemies.end() ? nullptr : &at->second;
}

const SceneryArt* ArtCatalog::Scenery(std::string_view environment) const
{
    const auto at = Sceneries.find(environment);
    return at == Sceneries.end() ? nullptr : &at->second;
}

std::string LoadArtCatalog(const std::filesystem::path& artDirectory, ArtCatalog& catalog)
{
    // Starts from empty, so nothing of an earlier load survives, even when this one fails.
    catalog = ArtCatalog{};
    const std::string fileName = "art/" + std::string(ArtCatalog::FILE_NAME);
    std::ifstream in(artDirectory / ArtCatalog::FILE_NAME);
    if (!in)
        return fileName + ": cannot read the file";
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const Json root = Json::parse(in, nullptr, false);
    if (root.is_discarded())
        return fileName + ": not valid JSON";
    try {
        Reader(artDirectory, catalog).Read(root);
    } catch (const ArtError& error) {
        return error.what();
    }
    // Every picture read once now, at a small size, so that a broken one stops the start-up here
    // and not in the middle of a run.
    constexpr int CHECK_PIXELS = 32;
    for (Picture& picture : catalog.Pictures) {
        std::string error;
        const std::string text = ReadSvgText(picture.Path, error);
        const std::string name = "art/" + picture.File;
        // The reader's error lacks the folder and gets it here; RasterizeSvg is given the full
        // name, so its error is returned unchanged.
        if (!error.empty())
            return "art/" + error;
        const SvgSize size = DeclaredSvgSize(text);
        if (size.Width <= 0.0f || size.Height <= 0.0f)
            return name + ": cannot read the picture: no size or viewBox";
        // The test above keeps the height from being zero. A picture of 200 by 100 gets 2.0.
        picture.Aspect = size.Width / size.Height;
        SDL_Surface* surface = RasterizeSvg(text, name, CHECK_PIXELS, CHECK_PIXELS, error);
        if (!surface)
            return error;
        // Only the success of the trial matters, so the surface is dropped at once.
        SDL_FreeSurface(surface);
    }
    return {};
}

} // namespace Kav::App::Desktop
