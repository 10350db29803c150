/*
 * Turns the engine's live scene into one ImGui draw list per frame. FieldRenderer::Draw has
 * Collect sort the active objects' behaviours into a FieldScene, then draws the buckets from the
 * bottom up: ground, trees, lines, coins, enemies, tower, weapons, shots, bombs, effects.
 * Projector turns world positions into pixels and Painter lays the atlas's pictures there; trees,
 * coins and enemies have plain shapes to fall back on. The hit flashes in m_Flashes carry over
 * from frame to frame, while m_Counts and m_Ground describe the latest frame alone.
 */
#include "app/desktop/FieldRenderer.h"

#include "app/desktop/ArtAtlas.h"
#include "app/desktop/FieldPalette.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/camera/FieldView.h"
#include "engine/effects/LineEffect.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/ChapterEnvironmentMoving.h"
#include "gameplay/environment/DynamicEnvironmentObject.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/projectiles/ProjectileFrozen.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/weapons/Weapon.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace Kav::App::Desktop {

namespace {

using Gameplay::Enemies::Enemy;

constexpr float PI_F = 3.14159265f;
// Radii, halves and lengths here are in world units, and Projector::Pixels converts them at the
// point of drawing.
constexpr float TOWER_RADIUS_F = 1.8f;
constexpr float BOW_RADIUS_F = 1.25f;
constexpr float CART_HALF_F = 2.4f;
constexpr float SHIP_HALF_F = 3.2f;
constexpr float BUFF_RADIUS_F = 2.2f;
constexpr float BOSS_SCALE_F = 1.35f;
// Enemies are drawn a little larger than their colliders so that a kind reads at a glance.
constexpr float ENEMY_DRAW_SCALE_F = 1.4f;
// The pictures leave a margin around the body.
constexpr float ENEMY_PICTURE_SCALE_F = 1.55f;
constexpr float DEFAULT_ENEMY_RADIUS_F = 0.45f;
constexpr float TREE_RADIUS_F = 1.2f;
constexpr float COIN_RADIUS_F = 0.38f;
constexpr float ARROW_LENGTH_F = 0.8f;
constexpr float BOMB_RADIUS_F = 0.32f;
constexpr float WEAPON_RADIUS_F = 0.45f;
constexpr float WEAPON_TURNS_PER_SECOND_F = 2.5f;
constexpr float EFFECT_RADIUS_F = 0.7f;
constexpr float MARK_RADIUS_F = 0.45f;
constexpr float TILE_SIDE_F = 6.0f;
constexpr float MIN_LINE_PIXELS_F = 1.0f;
constexpr float DEAD_ALPHA_F = 0.35f;
constexpr float FLASH_ALPHA_F = 0.6f;
constexpr float FLYING_LIFT_F = 0.55f;
// This and the lunge are shares of the enemy's half size in pixels, so a large kind moves farther
// than a small one.
constexpr float STEP_SWAY_SHARE_F = 0.1f;
constexpr float LUNGE_SHARE_F = 0.55f;
constexpr float RECOIL_UNITS_F = 0.22f;
constexpr Rgb OUTLINE_COLOR{20, 20, 20};
constexpr float OUTLINE_SHADE_F = 0.6f;
constexpr std::string_view GROUND_PREFIX = "Ground";
constexpr std::string_view LAUNCHER_NAME = "Launcher";
constexpr std::string_view BODIES_NAME = "Bodies";
constexpr std::string_view ENVIRONMENT_PREFIX = "Environment ";
constexpr std::string_view ENEMY_NUMBER_SEPARATOR = "__";
constexpr std::string_view DISSOLVE_PROPERTY = "_Dissolve";

// Truncates rather than rounds: an alpha of 0.5 becomes 127. Values outside 0 to 1 are clamped
// first, so callers may pass products of several fades.
ImU32 Packed(Rgb color, float alpha = 1.0f)
{
    return IM_COL32(color.R, color.G, color.B, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

// Goes from a at t = 0 to b at t = 1. A red of 232 mixed halfway to 120 gives 176. t is not
// clamped here, so callers must keep it within 0 to 1 for the channels to fit a byte.
Rgb Mix(Rgb a, Rgb b, float t)
{
    auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B)};
}

// A small stable hash of a grid cell, for strewn marks and trees' turns.
uint32_t Hash(int32_t x, int32_t y)
{
    // The casts to unsigned come first because cells may be negative and the products overflow:
    // unsigned arithmetic wraps by definition, signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Grows the corner count with the radius: 20 pixels give 16 segments, 5 pixels or less stay at 8,
// and from 25 pixels on it is 20.
int SegmentsFor(float pixels)
{
    constexpr float SEGMENTS_PER_PIXEL_F = 0.8f;
    return std::clamp(static_cast<int>(pixels * SEGMENTS_PER_PIXEL_F), 8, 20);
}

// What one walk of the scene finds, in drawing order's buckets.
struct FieldScene {
    // The pointers are borrowed from the engine's objects and serve a single Draw; nothing here
    // owns or outlives them. A null Tower means there is no field to draw, a null Moving that the
    // ground stands still.
    const Gameplay::Towers::Tower* Tower = nullptr;
    const Gameplay::Progression::ChapterEnvironmentMoving* Moving = nullptr;
    // A view and not a copy, so it relies on the object's name staying in place until the frame is
    // drawn.
    std::string_view Environment;
    std::vector<const Eng::Transform*> Trees;
    std::vector<const Eng::LineEffect*> Lines;
    std::vector<const Gameplay::Drops::DroppedItem*> Coins;
    std::vector<const Enemy*> Enemies;
    std::vector<const Gameplay::Towers::Projectile*> Shots;
    std::vector<const Gameplay::Towers::Bomb*> Bombs;
    std::vector<const Gameplay::Towers::Weapons::Weapon*> Weapons;
    std::vector<const Eng::ParticleEffect*> Effects;
    // Counts the active objects walked, including those that land in no bucket.
    int32_t Objects = 0;
};

// Walks depth first. An inactive object ends the walk for its whole subtree, so neither it nor its
// children are counted or drawn.
void Collect(const Eng::Transform& at, FieldScene& scene)
{
    const Eng::GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy())
        return;
    ++scene.Objects;
    // The first matching cast decides, so a behaviour lands in one bucket at most, while an object
    // with several behaviours may land in several. The casts accept derived classes too: a
    // ProjectileFrozen goes to Shots, and Draw tells it apart later. A new type that derives from
    // one tested here must be tested before it.
    for (const auto& behaviour : object.Behaviours()) {
        const Eng::Behaviour* raw = behaviour.get();
        if (!raw->IsActiveAndEnabled())
            continue;
        if (const auto* enemy = dynamic_cast<const Enemy*>(raw))
            scene.Enemies.push_back(enemy);
        else if (const auto* shot = dynamic_cast<const Gameplay::Towers::Projectile*>(raw))
            scene.Shots.push_back(shot);
        else if (const auto* bomb = dynamic_cast<const Gameplay::Towers::Bomb*>(raw))
            scene.Bombs.push_back(bomb);
        else if (const auto* coin = dynamic_cast<const Gameplay::Drops::DroppedItem*>(raw))
            scene.Coins.push_back(coin);
        else if (const auto* line = dynamic_cast<const Eng::LineEffect*>(raw))
            scene.Lines.push_back(line);
        else if (const auto* effect = dynamic_cast<const Eng::ParticleEffect*>(raw))
            scene.Effects.push_back(effect);
        else if (const auto* weapon = dynamic_cast<const Gameplay::Towers::Weapons::Weapon*>(raw))
            scene.Weapons.push_back(weapon);
        else if (dynamic_cast<const Gameplay::Progression::DynamicEnvironmentObject*>(raw))
            scene.Trees.push_back(&at);
        else if (const auto* tower = dynamic_cast<const Gameplay::Towers::Tower*>(raw))
            scene.Tower = tower;
        else if (const auto* environment = dynamic_cast<const Gameplay::Progression::ChapterEnvironment*>(raw)) {
            // What follows the prefix is the key for the catalogue's Scenery: an object named
            // "Environment Desert" would give "Desert". Another name leaves the key as it was.
            if (object.Name().starts_with(ENVIRONMENT_PREFIX))
                scene.Environment = std::string_view(object.Name()).substr(ENVIRONMENT_PREFIX.size());
            if (const auto* moving = dynamic_cast<const Gameplay::Progression::ChapterEnvironmentMoving*>(environment))
                scene.Moving = moving;
        }
    }
    for (const Eng::Transform* child : at.Children())
        Collect(*child, scene);
}

// World to ImGui's pixels (top-left origin, y down).
class Projector {
public:
    Projector(const Eng::FieldView& view, float screenHeight)
        : m_View(view), m_ScreenHeight(screenHeight), m_Scale(view.PixelsPerUnit())
    {
    }
    // WorldToScreen counts y up from the bottom edge. With a height of 720, a point at y = 700
    // ends up 20 pixels below the top.
    ImVec2 operator()(Eng::Vector3 world) const
    {
        const Eng::Vector2 screen = m_View.WorldToScreen(world);
        return {screen.x, m_ScreenHeight - screen.y};
    }
    // One scale serves the whole field, so a thing's size does not depend on where it stands.
    float Pixels(float worldLength) const { return worldLength * m_Scale; }
    // The on-screen direction of a world direction on the ground, as a unit vector.
    ImVec2 Direction(Eng::Vector3 origin, Eng::Vector3 direction) const
    {
        // Projects two ground points and takes their difference, so the view's own turn is
        // included. The height is dropped from both the origin and the direction, or a tilted shot
        // would point the wrong way on screen.
        const Eng::Vector3 flat = Eng::Vector3(direction.x, 0.0f, direction.z);
        const ImVec2 a = (*this)({origin.x, 0.0f, origin.z});
        const ImVec2 b = (*this)(Eng::Vector3{origin.x, 0.0f, origin.z} + flat);
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A direction straight up or down has no length on the ground. It yields the screen's top
        // instead of a division by zero, so callers can rely on a unit vector.
        return length > 1e-4f ? ImVec2{dx / length, dy / length} : ImVec2{0.0f, -1.0f};
    }
    const Eng::FieldView& View() const { return m_View; }
    float ScreenHeight() const { return m_ScreenHeight; }

private:
    const Eng::FieldView& m_View;
    float m_ScreenHeight;
    float m_Scale;
};

// As y runs down, positive radians turn clockwise on screen: the top (0, -1) turned by a quarter
// becomes (1, 0), the right.
ImVec2 Turned(ImVec2 direction, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
}

// The pictures' drawing: quads of the atlas, the picture's top towards `up` (a unit vector).
class Painter {
public:
    // art may be null. Has then answers false and the picture calls draw nothing, so callers need
    // no check of their own.
    Painter(ImDrawList& list, const ArtAtlas* art) : m_List(list), m_Art(art) {}

    bool Has(PictureId picture) const { return m_Art && m_Art->Region(picture).Valid(); }
    const ArtAtlas* Art() const { return m_Art; }

    // Builds the corners from up and the vector a quarter turn clockwise of it, and pairs them
    // with the texture's corners in the same order. With centre (100, 100), up (0, -1), half width
    // 10 and half height 20, the top left is (90, 80) and the bottom right (110, 120).
    void Region(const AtlasRegion& region, ImVec2 centre, ImVec2 up, float halfWidth, float halfHeight, ImU32 color)
    {
        // A missing picture or a fully transparent colour adds no vertices, so faded things cost
        // the renderer nothing.
        if (!region.Valid() || (color & IM_COL32_A_MASK) == 0)
            return;
        const ImVec2 right{-up.y, up.x};
        const ImVec2 u{up.x * halfHeight, up.y * halfHeight};
        const ImVec2 r{right.x * halfWidth, right.y * halfWidth};
        const ImVec2 topLeft{centre.x + u.x - r.x, centre.y + u.y - r.y};
        const ImVec2 topRight{centre.x + u.x + r.x, centre.y + u.y + r.y};
        const ImVec2 bottomRight{centre.x - u.x + r.x, centre.y - u.y + r.y};
        const ImVec2 bottomLeft{centre.x - u.x - r.x, centre.y - u.y - r.y};
        m_List.AddImageQuad(region.Texture, topLeft, topRight, bottomRight, bottomLeft, {region.U0, region.V0},
                            {region.U1, region.V0}, {region.U1, region.V1}, {region.U0, region.V1}, color);
    }
    // A picture with its longer side 2 x half pixels, keeping its proportions.
    void Picture(PictureId picture, ImVec2 centre, ImVec2 up, float half, ImU32 color = IM_COL32_WHITE,
                 float squashWidth = 1.0f)
    {
        if (!m_Art)
            return;
        const AtlasRegion& region = m_Art->Region(picture);
        // The squash narrows the picture across up and leaves its length alone. A 64 x 32 region
        // with half 20 is drawn 20 wide and 10 high to either side of the centre.
        Region(region, centre, up, HalfWidth(region, half) * squashWidth, HalfHeight(region, half), color);
    }
    // A picture rasterised turned: the copy nearest to up, drawn upright.
    void Upright(PictureId picture, ImVec2 centre, ImVec2 up, float half, ImU32 color, float squashWidth = 1.0f)
    {
        if (!m_Art)
            return;
        // The turn is already in the chosen copy, so the quad itself stays upright: an up of (1,
        // 0) asks for the copy at a quarter turn. Turning the quad as well would turn the body
        // twice.
        const AtlasRegion& region = m_Art->Region(picture, Clockwise(up));
        half *= ArtCatalog::TURN_SPREAD_F;
        Region(region, centre, ImVec2{0.0f, -1.0f}, HalfWidth(region, half) * squashWidth, HalfHeight(region, half), color);
    }
    void Silhouette(PictureId picture, ImVec2 centre, ImVec2 up, float half, ImU32 color)
    {
        if (!m_Art)
            return;
        const AtlasRegion& region = m_Art->Silhouette(picture, Clockwise(up));
        // The same spread as in Upright. The two must stay alike, or the flash would not fit the
        // body beneath it.
        half *= ArtCatalog::TURN_SPREAD_F;
        Region(region, centre, ImVec2{0.0f, -1.0f}, HalfWidth(region, half), HalfHeight(region, half), color);
    }

private:
    // The screen angle of up from the top, clockwise (y runs down).
    static float Clockwise(ImVec2 up) { return std::atan2(up.x, -up.y); }
    // The longer side gets half and the shorter one its share of it; HalfHeight mirrors this, so a
    // square region gets half both ways.
    static float HalfWidth(const AtlasRegion& region, float half)
    {
        return region.Width >= region.Height ? half : half * static_cast<float>(region.Width) / std::max(1, region.Height);
    }
    static float HalfHeight(const AtlasRegion& region, float half)
    {
        return region.Height >= region.Width ? half : half * static_cast<float>(region.Height) / std::max(1, region.Width);
    }

    ImDrawList& m_List;
    const ArtAtlas* m_Art;
};

const ImVec2 UP{0.0f, -1.0f};

ImU32 White(float alpha) { return IM_COL32(255, 255, 255, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)); }

// Without an atlas there is no catalogue to ask. NO_PICTURE is then harmless, because Painter
// returns before it looks a picture up.
PictureId FieldArt(const Painter& paint, e_FieldArt art)
{
    return paint.Art() ? paint.Art()->Catalog().FieldPicture(art) : NO_PICTURE;
}

// Enemies without a picture: a disc of their kind's colour with a nose to their facing.
void DrawEnemyDisc(ImDrawList& list, const Projector& at, const Enemy& enemy, std::string_view kind, bool flashing,
                   float radius)
{
    const Eng::Transform& transform = enemy.GetTransform();
    Rgb color = EnemyColorOf(kind);
    // The flash comes after the frozen tint and replaces it, so a hit on a frozen enemy still
    // shows.
    if (enemy.IsFreezing())
        color = Mix(color, FROZEN_TINT_COLOR, 0.5f);
    if (flashing)
        color = HIT_FLASH_COLOR;
    const float alpha = enemy.IsDead() ? DEAD_ALPHA_F : 1.0f;
    const Eng::Vector3 ground{transform.Position().x, 0.0f, transform.Position().z};
    const ImVec2 centre = at(ground);
    // Two pixels at least, so that an enemy stays visible however small the scale.
    const float pixels = std::max(2.0f, at.Pixels(radius));
    const int segments = SegmentsFor(pixels);
    const float outline = enemy.IsBoss() ? 2.5f : 1.0f;
    // The rim is a larger, darker disc beneath the body, 1 pixel wider or 2.5 for a boss.
    list.AddCircleFilled(centre, pixels + outline, Packed(Mix(color, OUTLINE_COLOR, OUTLINE_SHADE_F), alpha), segments);
    list.AddCircleFilled(centre, pixels, Packed(color, alpha), segments);
    const Eng::Vector3 forward = transform.Forward();
    const Eng::Vector3 flat = Eng::Vector3(forward.x, 0.0f, forward.z).Normalized();
    // The facing turned by a quarter on the ground, to spread the nose's base. For a radius of 1
    // the base corners lie about 0.81 from the centre, inside the disc, and the tip at 1.45, so
    // the nose grows out of the body without a gap.
    const Eng::Vector3 side{flat.z, 0.0f, -flat.x};
    const ImVec2 tip = at(ground + flat * (radius * 1.45f));
    const ImVec2 left = at(ground + flat * (radius * 0.6f) + side * (radius * 0.55f));
    const ImVec2 right = at(ground + flat * (radius * 0.6f) - side * (radius * 0.55f));
    list.AddTriangleFilled(tip, left, right, Packed(color, alpha));
}

// Beyond this many enemies ground kinds go without their shadows: a crowd reads without them, and
// each costs the software renderer a blended copy.
constexpr std::size_t SHADOWLESS_CROWD = 300;

// First settles the pose (centre, up, half size, squash) from the transform and the animator, then
// draws shadow, body and flash from it. A change to the pose belongs before the shadow, or body
// and shadow drift apart; the fliers' lift is the one step meant to come after.
void DrawEnemy(ImDrawList& list, Painter& paint, const Projector& at, const Enemy& enemy, bool flashing, double now,
               bool crowd)
{
    const Eng::Transform& transform = enemy.GetTransform();
    const auto* collider = enemy.GetGameObject().GetComponent<Eng::SphereCollider>();
    // Without a collider the radius is 0.45 x 1.4 = 0.63 units, and for a boss about 0.85.
    float radius = (collider ? collider->Radius() : DEFAULT_ENEMY_RADIUS_F) * ENEMY_DRAW_SCALE_F;
    if (enemy.IsBoss())
        radius *= BOSS_SCALE_F;
    // The spawner numbers its enemies: "Skeleton__3" is of the kind "Skeleton".
    const std::string_view name = enemy.GetGameObject().Name();
    // A name without the separator is kept whole, as find then returns npos and substr takes
    // everything.
    const std::string_view kind = name.substr(0, name.find(ENEMY_NUMBER_SEPARATOR));
    const EnemyArt* art = paint.Art() ? paint.Art()->Catalog().Enemy(kind) : nullptr;
    // The disc is drawn for a kind the catalogue does not list as well as for a listed one whose
    // picture is not in the atlas. It leaves out the dissolve and the animation below.
    if (!art || !paint.Has(art->Picture)) {
        DrawEnemyDisc(list, at, enemy, kind, flashing, radius);
        return;
    }

    // Fading in after the spawn and out after death, as the material's dissolve says.
    float alpha = 1.0f;
    // Without the component, or without the property, the dissolve counts as 0 and the enemy is
    // opaque. A dissolve of 0.25 gives an alpha of 0.75.
    if (const auto* material = enemy.GetGameObject().GetComponent<Eng::MaterialProperties>())
        alpha = std::clamp(1.0f - material->GetFloat(DISSOLVE_PROPERTY, 0.0f), 0.0f, 1.0f);
    // Returns before the shadow, so a dissolved enemy leaves none on the ground.
    if (alpha <= 0.0f)
        return;

    const Eng::Vector3 position = transform.Position();
    ImVec2 centre = at({position.x, 0.0f, position.z});
    ImVec2 up = at.Direction(position, transform.Forward());
    float half = at.Pixels(radius * ENEMY_PICTURE_SCALE_F);
    float squash = 1.0f;

    // The animator's clip says what the body does: a step's sway while running, a lunge when the
    // attack lands, a fall when dying.
    if (const auto* animator = enemy.GetGameObject().GetComponent<Eng::Animator>(); animator && animator->HasController()) {
        const std::string_view state = animator->CurrentStateName();
        const float clip = animator->ClipPosition();
        // The sine swings twice while clip goes from 0 to 1. At clip 0.125 it is 1: the body sits
        // a tenth of its half size to the right of its heading, 8% narrower and 4% larger. The
        // centre moves before half grows, so the sway follows the resting size.
        if (state == "Run") {
            // Two steps per cycle: the body rocks from foot to foot and bobs.
            const float step = std::sin(clip * 2.0f * PI_F * 2.0f);
            const ImVec2 right{-up.y, up.x};
            centre.x += right.x * step * half * STEP_SWAY_SHARE_F;
            centre.y += right.y * step * half * STEP_SWAY_SHARE_F;
            squash = 1.0f - 0.08f * std::fabs(step);
            half *= 1.0f + 0.04f * std::fabs(step);
        } else if (state == "Attack") {
            // A bell curve around clip 0.46: the lunge is 1 there, about 0.37 at 0.60 and
            // practically 0 at either end of the clip, so the body does not jump when the state
            // begins or ends.
            const float peak = (clip - 0.46f) / 0.14f;
            const float lunge = std::exp(-peak * peak);
            centre.x += up.x * lunge * half * LUNGE_SHARE_F;
            centre.y += up.y * lunge * half * LUNGE_SHARE_F;
            half *= 1.0f + 0.08f * lunge;
        } else if (state == "Death") {
            // The fall reaches its full 0.9 radians, about 52 degrees, at a third of the clip, and
            // the shrinking its full 15% at half. The minimum holds both there until the body is
            // gone.
            up = Turned(up, std::min(clip * 3.0f, 1.0f) * 0.9f);
            half *= 1.0f - 0.15f * std::min(clip * 2.0f, 1.0f);
        }
    }
    // Comes on top of the dissolve: at a dissolve of 0.2 a dead enemy is drawn at 0.8 x 0.75 =
    // 0.6.
    if (enemy.IsDead())
        alpha *= 0.75f;

    // Flying kinds hover over a shadow of their own; ground kinds stand on theirs.
    const PictureId shadow = FieldArt(paint, e_FieldArt::Shadow);
    if (art->Flying) {
        // The enemy's address shifts its phase, so fliers do not bob in step, and the shift stays
        // the same for as long as the enemy exists.
        const float hover = std::sin(static_cast<float>(now) * 3.0f + static_cast<float>(reinterpret_cast<uintptr_t>(&enemy) % 97));
        paint.Picture(shadow, centre, UP, half * 0.7f, White(0.55f * alpha));
        // Lifted after its shadow was drawn, so the shadow stays on the ground. Subtracting moves
        // up the screen.
        centre.y -= at.Pixels(FLYING_LIFT_F) + hover * half * 0.06f;
    } else if (!crowd) {
        paint.Picture(shadow, {centre.x, centre.y + half * 0.1f}, UP, half * 0.8f, White(0.5f * alpha));
    }
    // The tint multiplies the picture's colours. White mixed 0.6 towards the frozen tint is (174,
    // 222, 255), which takes out red most and turns the body bluish.
    const ImU32 tint = enemy.IsFreezing() ? Packed(Mix({255, 255, 255}, FROZEN_TINT_COLOR, 0.6f), alpha) : White(alpha);
    paint.Upright(art->Picture, centre, up, half, tint, squash);
    // Laid over the body with the same centre, up and half. Being partly transparent, it brightens
    // the picture without hiding it.
    if (flashing)
        paint.Silhouette(art->Picture, centre, up, half, White(FLASH_ALPHA_F * alpha));
}

void DrawTower(Painter& paint, const Projector& at, const Gameplay::Towers::Tower& tower, const FieldScene& scene)
{
    const Eng::Transform& transform = tower.GetTransform();
    const Eng::Vector3 position = transform.Position();
    const ImVec2 centre = at({position.x, 0.0f, position.z});

    // The body it stands on: a cart or a ship in the moving chapters.
    if (const Eng::Transform* bodies = transform.Find(BODIES_NAME)) {
        // The body supplies the facing alone; it is drawn at the tower's centre, wherever its own
        // transform lies. Inactive bodies and names other than Cart and Ship are passed over.
        for (const Eng::Transform* body : bodies->Children()) {
            if (!body->GetGameObject().ActiveInHierarchy())
                continue;
            const std::string_view name = body->GetGameObject().Name();
            const bool cart = name == "Cart";
            if (!cart && name != "Ship")
                continue;
            const ImVec2 facing = at.Direction(body->Position(), body->Forward());
            paint.Picture(FieldArt(paint, e_FieldArt::Shadow), {centre.x + 4.0f, centre.y + 6.0f}, UP,
                          at.Pixels(cart ? CART_HALF_F : SHIP_HALF_F) * 1.1f, White(0.45f));
            paint.Picture(FieldArt(paint, cart ? e_FieldArt::Cart : e_FieldArt::Ship), centre, facing,
                          at.Pixels(cart ? CART_HALF_F : SHIP_HALF_F));
        }
    }
    // In the moving chapters the cart or ship has cast the shadow already, and a second one would
    // fall onto its deck.
    if (!scene.Moving)
        paint.Picture(FieldArt(paint, e_FieldArt::Shadow), {centre.x + 3.0f, centre.y + 5.0f}, UP,
                      at.Pixels(TOWER_RADIUS_F) * 1.2f, White(0.5f));
    // The tower stays upright at any facing; the bow drawn after it shows where it aims.
    paint.Picture(FieldArt(paint, e_FieldArt::Tower), centre, UP, at.Pixels(TOWER_RADIUS_F));

    // The bow turns with the launcher and kicks back when the tower shoots.
    const Eng::Transform* launcher = transform.Find(LAUNCHER_NAME);
    // A tower without a launcher aims its bow by its own facing and has no kick.
    const Eng::Vector3 forward = launcher ? launcher->Forward() : transform.Forward();
    const ImVec2 up = at.Direction(position, forward);
    float kick = 0.0f;
    if (launcher)
        if (const auto* animator = launcher->GetGameObject().GetComponent<Eng::Animator>(); animator && animator->HasController()) {
            // The stronger kick of the two layers counts. Recoil dies away over its whole clip,
            // Shoot within the first quarter: at clip 0.125 a Shoot gives 0.5, which pushes the
            // bow back 0.11 units.
            for (int layer = 0; layer < 2; ++layer) {
                const std::string_view state = animator->CurrentStateName(layer);
                if (state == "Recoil" || state == "Shoot") {
                    const float clip = animator->ClipPosition(layer);
                    kick = std::max(kick, state == "Recoil" ? 1.0f - clip : std::max(0.0f, 1.0f - clip * 4.0f));
                }
            }
        }
    const float back = at.Pixels(RECOIL_UNITS_F) * kick;
    paint.Picture(FieldArt(paint, e_FieldArt::Bow), {centre.x - up.x * back, centre.y - up.y * back}, up,
                  at.Pixels(BOW_RADIUS_F));
}

void DrawLine(ImDrawList& list, const Projector& at, const Eng::LineEffect& line)
{
    const std::size_t count = line.PositionCount();
    // A single point has no line to draw.
    if (count < 2)
        return;
    std::vector<ImVec2> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(at(line.WorldPosition(i)));
    const Eng::Color color = line.GetColor();
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
    // Closed joins the last point to the first, so the effect's positions must not repeat the
    // start. Thin lines are kept at a pixel or more, since the width shrinks with the scale.
    list.AddPolyline(points.data(), static_cast<int>(points.size()), packed, ImDrawFlags_Closed,
                     std::max(MIN_LINE_PIXELS_F, at.Pixels(line.Width())));
}

// Tests the centre alone. The margin, in pixels, keeps pictures whose centre is just outside but
// whose edge still shows.
bool OnScreen(ImVec2 p, float margin, float width, float height)
{
    return p.x > -margin && p.y > -margin && p.x < width + margin && p.y < height + margin;
}

// The ground's marks, strewn over a world grid; moving grounds carry theirs along.
void DrawGround(Painter& paint, const Projector& at, const SceneryArt& scenery, const FieldScene& scene, float width)
{
    const float height = at.ScreenHeight();
    // Must be above zero, as the grid's bounds are divided by it.
    const float spacing = scenery.MarkSpacing;
    const float margin = at.Pixels(TILE_SIDE_F);
    // The bounds are relative to origin, and the hash sees the cell's number alone. A mark
    // therefore keeps its place, picture and size from frame to frame, and on a moving ground
    // travels with the origin instead of flickering.
    auto strew = [&](Eng::Vector3 origin, float minX, float maxX, float minZ, float maxZ) {
        if (scenery.Marks.empty())
            return;
        // Rounds outwards to whole cells: with a spacing of 2, bounds of -5 and 5 visit cells -3
        // to 3.
        for (int gx = static_cast<int>(std::floor(minX / spacing)); gx <= static_cast<int>(std::ceil(maxX / spacing)); ++gx)
            for (int gz = static_cast<int>(std::floor(minZ / spacing)); gz <= static_cast<int>(std::ceil(maxZ / spacing)); ++gz) {
                const uint32_t h = Hash(gx, gz);
                // Two of the five remainders pass, so roughly two cells in five carry a mark.
                if (h % 5 > 1)
                    continue;
                // Shifts the mark by up to half a cell either way, which hides the grid. Jitter,
                // picture and size read the hash from different bits, so that they vary with
                // little relation to each other.
                const float jx = static_cast<float>((h >> 8) % 100) / 100.0f - 0.5f;
                const float jz = static_cast<float>((h >> 16) % 100) / 100.0f - 0.5f;
                const Eng::Vector3 p{origin.x + (gx + jx) * spacing, 0.0f, origin.z + (gz + jz) * spacing};
                const ImVec2 c = at(p);
                if (!OnScreen(c, at.Pixels(1.0f), width, height))
                    continue;
                const PictureId mark = scenery.Marks[(h >> 4) % scenery.Marks.size()];
                const float size = MARK_RADIUS_F * (0.8f + static_cast<float>((h >> 24) % 40) / 100.0f);
                paint.Picture(mark, c, UP, at.Pixels(size), White(0.8f));
            }
    };

    if (!scene.Moving) {
        // The visible ground, from the screen's corners.
        const Eng::FieldView& view = at.View();
        // Start beyond any real ground position, so that the first corner replaces them all.
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const Eng::Vector2 corner : {Eng::Vector2{0.0f, 0.0f}, Eng::Vector2{width, 0.0f}, Eng::Vector2{0.0f, height},
                                          Eng::Vector2{width, height}}) {
            const Eng::Vector3 g = view.ScreenToGround(corner);
            minX = std::min(minX, g.x);
            maxX = std::max(maxX, g.x);
            minZ = std::min(minZ, g.z);
            maxZ = std::max(maxZ, g.z);
        }
        // Bounds the work when a corner meets the ground far away: with a spacing of 4 the grid is
        // at most 41 x 41 cells.
        constexpr float MOST_UNITS_F = 80.0f;
        strew({0.0f, 0.0f, 0.0f}, std::max(minX, -MOST_UNITS_F), std::min(maxX, MOST_UNITS_F),
              std::max(minZ, -MOST_UNITS_F), std::min(maxZ, MOST_UNITS_F));
        return;
    }

    // Moving grounds: their tiles (a road, the sea) along the way they travel, with their marks.
    std::vector<Eng::Vector3> grounds;
    for (const Eng::Transform* child : scene.Moving->GetTransform().Children())
        if (child->GetGameObject().ActiveInHierarchy() && child->GetGameObject().Name().starts_with(GROUND_PREFIX))
            grounds.push_back(child->Position());
    if (grounds.empty())
        return;
    // Defaults for a lone ground, or for two less than a unit apart: it runs along z and is 60
    // units long.
    Eng::Vector3 axis{0.0f, 0.0f, 1.0f};
    float length = 60.0f;
    if (grounds.size() >= 2) {
        // Takes the grounds as laid end to end, so the step from the first to the second gives
        // both the way and the length of one. Grounds at z = 0 and z = 60 give the axis (0, 0, 1)
        // and a length of 60. The absolute values make the result the same whichever comes first.
        const Eng::Vector3 d = grounds[1] - grounds[0];
        const float l = std::sqrt(d.x * d.x + d.z * d.z);
        if (l > 1.0f) {
            axis = {std::fabs(d.x) / l, 0.0f, std::fabs(d.z) / l};
            length = l;
        }
    }
    const Eng::Vector3 across{axis.z, 0.0f, -axis.x};
    const bool road = axis.z > 0.5f; // the cart's road runs up the screen; the sea spreads wide
    // An odd number keeps one lane in the middle: 5 runs from lane -2 to 2, while 1 is lane 0
    // alone.
    const int lanes = road ? 1 : 5;
    const ImVec2 up = at.Direction(grounds[0], axis);
    for (const Eng::Vector3& ground : grounds) {
        const int tiles = static_cast<int>(std::ceil(length / TILE_SIDE_F));
        for (int t = 0; t < tiles; ++t)
            for (int lane = -(lanes / 2); lane <= lanes / 2; ++lane) {
                // Centres the row of tiles on the ground's position: with a length of 60 there are
                // ten, from -27 to 27 along the axis.
                const Eng::Vector3 p =
                    ground + axis * ((static_cast<float>(t) + 0.5f) * TILE_SIDE_F - length * 0.5f) + across * (lane * TILE_SIDE_F);
                const ImVec2 c = at(p);
                if (!OnScreen(c, margin, width, height))
                    continue;
                // The extra pixel makes neighbouring tiles overlap, so no seam shows between them.
                // The sea's tiles let the clear colour through.
                paint.Picture(scenery.Tile, c, up, at.Pixels(TILE_SIDE_F * 0.5f) + 1.0f, White(road ? 1.0f : 0.6f));
            }
        const float wide = road ? 18.0f : 20.0f;
        const float along = length * 0.5f;
        if (road) {
            // Marks beside the road only.
            strew(ground + across * 6.5f, -2.5f * axis.x - 2.5f, 2.5f * axis.x + 2.5f, -along, along);
            strew(ground - across * 6.5f, -2.5f * axis.x - 2.5f, 2.5f * axis.x + 2.5f, -along, along);
        } else {
            // The sea runs along x, so the length bounds x here and the width z.
            strew(ground, -along, along, -wide, wide);
        }
    }
}

// The object's name picks the picture: whole names are tried first, then parts of names, and the
// ring takes what is left.
void DrawEffect(Painter& paint, const Projector& at, const Eng::ParticleEffect& effect, const Eng::Vector3& towerPosition,
                double now)
{
    const std::string_view name = effect.GetGameObject().Name();
    const Eng::Vector3 p = effect.GetTransform().Position();
    const ImVec2 centre = at({p.x, 0.0f, p.z});
    // The lower bound keeps an effect without a duration from dividing by zero below.
    const float duration = std::max(0.05f, effect.Settings().Duration);
    const float life = std::clamp(static_cast<float>(effect.Time()) / duration, 0.0f, 1.0f);
    // Reduced while still a double: narrowing a large time to float would lose the fractions and
    // make the turning jerky.
    const float spin = static_cast<float>(std::fmod(now, 60.0));
    // Auras ignore the effect's own place and age and sit around the tower. turns is in radians
    // per second, and a negative value turns anticlockwise.
    auto aura = [&](e_FieldArt art, float turns, float alpha) {
        const ImVec2 c = at({towerPosition.x, 0.0f, towerPosition.z});
        paint.Picture(FieldArt(paint, art), c, Turned(UP, spin * turns), at.Pixels(BUFF_RADIUS_F), White(alpha));
    };
    if (name == "BuffAttackSpeed")
        return aura(e_FieldArt::BuffAttackSpeed, 2.0f, 0.9f);
    if (name == "BuffCriticalChance")
        return aura(e_FieldArt::BuffCriticalChance, -1.2f, 0.9f);
    if (name == "BuffRicochet")
        return aura(e_FieldArt::BuffRicochet, 0.8f, 0.9f);
    if (name == "Bubble")
        return aura(e_FieldArt::Bubble, 0.0f, 0.8f);
    // Over its life an effect grows from 0.5 to 1.2 of its size and fades from 1 to 0.2. Halfway
    // through, that is 0.85 and 0.6.
    const float size = std::max(EFFECT_RADIUS_F, effect.ScaledStartSize() * 0.5f);
    const float fade = 1.0f - life * 0.8f;
    const float grow = 0.5f + 0.7f * life;
    if (name == "LevelUp")
        return paint.Picture(FieldArt(paint, e_FieldArt::LevelUp), centre, UP, at.Pixels(1.6f * grow), White(fade));
    if (name == "MuzzleFlash")
        return paint.Picture(FieldArt(paint, e_FieldArt::MuzzleFlash), at(p), Turned(UP, spin * 9.0f),
                             at.Pixels(0.35f), White(fade));
    // Tried before the impacts, so a name with both "Hit" and "Explosion" in it shows as an
    // explosion. Explosions are drawn on the ground, while sparks and muzzle flashes keep the
    // effect's height.
    if (name.find("Explosion") != std::string_view::npos || name == "TowerDestroyed")
        return paint.Picture(FieldArt(paint, e_FieldArt::Explosion), centre, Turned(UP, life * 1.2f),
                             at.Pixels(size * 1.3f * grow), White(fade));
    if (name.find("Impact") != std::string_view::npos || name.find("Hit") != std::string_view::npos)
        return paint.Picture(FieldArt(paint, e_FieldArt::Spark), at(p), Turned(UP, spin * 6.0f), at.Pixels(0.4f * grow),
                             White(fade));
    paint.Picture(FieldArt(paint, e_FieldArt::Ring), centre, UP, at.Pixels(size * grow), White(0.7f * fade));
}

} // namespace

// Detects a hit by comparing the health with that of the last call, so it has to run in each frame
// the enemy is drawn. Draw later drops the entries this has not stamped with the current frame.
bool FieldRenderer::Flashing(const Enemy& enemy, double realTime, int64_t frame)
{
    Flash& flash = m_Flashes[&enemy];
    // The map is keyed by address, and a new enemy may get the address of a destroyed one. The
    // reference tells them apart, so the newcomer starts with its own health and does not flash
    // for the difference.
    if (flash.Enemy.Get() != &enemy) {
        flash = Flash{};
        flash.Enemy = Eng::Ref<Enemy>(const_cast<Enemy*>(&enemy));
        flash.Health = enemy.CurrentHealth();
    }
    // A further hit during a flash starts its time anew; healing only moves the mark that the next
    // hit is measured from.
    if (enemy.CurrentHealth() < flash.Health)
        flash.Until = realTime + HIT_FLASH_SECONDS;
    flash.Health = enemy.CurrentHealth();
    flash.SeenFrame = frame;
    return realTime < flash.Until;
}

void FieldRenderer::Draw(Eng::Engine& engine, ImDrawList& list, float screenHeight)
{
    FieldScene scene;
    for (const Eng::GameObject* root : engine.RootObjects())
        Collect(root->GetTransform(), scene);
    // Reset ahead of the early return, so a frame without a tower reports its object count and
    // zeros, and no ground colour.
    m_Counts = Counts{};
    m_Counts.Objects = scene.Objects;
    m_Ground.reset();
    if (!scene.Tower) {
        // Without a field, old health values must not linger and cause flashes when the next one
        // starts.
        m_Flashes.clear();
        return;
    }

    const Projector at(Eng::FieldView::Of(engine), screenHeight);
    const float screenWidth = engine.Input().ScreenWidth();
    // Null without an atlas or for an unknown environment. The ground then takes a palette colour,
    // has no marks, and trees become discs.
    const SceneryArt* scenery = m_Art ? m_Art->Catalog().Scenery(scene.Environment) : nullptr;
    // The ground is the frame's clear colour: a full-screen fill costs the software renderer dearly.
    m_Ground = scenery ? scenery->Ground : (scene.Moving ? MOVING_GROUND_COLOR : STATIC_GROUND_COLOR);
    // One texture for the whole field (the atlas's first page holds the field's pictures), so that
    // it goes to the renderer as few long batches.
    const bool textured = m_Art && !m_Art->Pages().empty();
    // Needs the pop at the end of Draw. The one early return lies before it, so the two stay
    // paired.
    if (textured)
        list.PushTextureID(m_Art->Pages().front());
    Painter paint(list, m_Art);
    const double now = engine.RealTime();

    if (scenery)
        DrawGround(paint, at, *scenery, scene, screenWidth);
    for (const Eng::Transform* tree : scene.Trees) {
        const Eng::Vector3 p = tree->Position();
        const ImVec2 c = at({p.x, 0.0f, p.z});
        // Hashes the position in tenths of a unit, so a tree that stays put keeps its picture and
        // its size, between 0.85 and 1.14 of the radius, without any stored state.
        const uint32_t h = Hash(static_cast<int32_t>(p.x * 10.0f), static_cast<int32_t>(p.z * 10.0f));
        const float radius = at.Pixels(TREE_RADIUS_F * (0.85f + static_cast<float>(h % 30) / 100.0f));
        if (scenery && !scenery->Trees.empty()) {
            paint.Picture(FieldArt(paint, e_FieldArt::Shadow), {c.x + radius * 0.25f, c.y + radius * 0.3f}, UP, radius * 1.05f,
                          White(0.5f));
            paint.Picture(scenery->Trees[(h >> 3) % scenery->Trees.size()], c, UP,
                          radius);
        } else {
            list.AddCircleFilled(c, radius, Packed(TREE_COLOR), 16);
        }
    }
    m_Counts.Trees = static_cast<int32_t>(scene.Trees.size());
    for (const Eng::LineEffect* line : scene.Lines)
        DrawLine(list, at, *line);

    for (const auto* coin : scene.Coins) {
        const Eng::Vector3 p = coin->GetTransform().Position();
        const float half = std::max(3.0f, at.Pixels(COIN_RADIUS_F));
        // A coin spins about its upright axis: its width swings, never quite to an edge.
        const float turn = static_cast<float>(now) * 7.0f + static_cast<float>(reinterpret_cast<uintptr_t>(coin) % 61);
        const float width = std::max(0.2f, std::fabs(std::cos(turn)));
        // A coin on its way to the player has left the ground and casts no shadow.
        if (!coin->IsFlyingToPlayer())
            paint.Picture(FieldArt(paint, e_FieldArt::Shadow), at({p.x, 0.0f, p.z}), UP, half * 0.9f, White(0.4f));
        if (paint.Has(FieldArt(paint, e_FieldArt::Coin)))
            paint.Picture(FieldArt(paint, e_FieldArt::Coin), at(p), UP, half, IM_COL32_WHITE, width);
        else
            list.AddCircleFilled(at(p), half, Packed(COIN_COLOR), 12);
    }
    m_Counts.Coins = static_cast<int32_t>(scene.Coins.size());

    const int64_t frame = engine.FrameCount();
    // Ground kinds first, so that fliers pass over them.
    for (int pass = 0; pass < 2; ++pass)
        for (const Enemy* enemy : scene.Enemies) {
            const std::string_view name = enemy->GetGameObject().Name();
            const EnemyArt* art = m_Art ? m_Art->Catalog().Enemy(name.substr(0, name.find(ENEMY_NUMBER_SEPARATOR))) : nullptr;
            // An enemy without art counts as not flying. Each enemy thus passes in exactly one of
            // the two rounds, and Flashing runs once for it per frame.
            if ((art && art->Flying) != (pass == 1))
                continue;
            DrawEnemy(list, paint, at, *enemy, Flashing(*enemy, now, frame), now, scene.Enemies.size() > SHADOWLESS_CROWD);
        }
    // Has to follow the loop, which stamps the enemies still present. What is left unstamped
    // belongs to enemies that are gone or inactive, so the map does not grow with each wave.
    std::erase_if(m_Flashes, [frame](const auto& entry) { return entry.second.SeenFrame != frame; });
    m_Counts.Enemies = static_cast<int32_t>(scene.Enemies.size());

    DrawTower(paint, at, *scene.Tower, scene);
    for (const auto* weapon : scene.Weapons) {
        const Eng::Vector3 p = weapon->GetTransform().Position();
        // Keeps the fraction of the current turn, taken in double for precision. At 2.5 turns a
        // second a full turn lasts 0.4 seconds.
        const float turn = static_cast<float>(std::fmod(now * WEAPON_TURNS_PER_SECOND_F, 1.0)) * 2.0f * PI_F;
        paint.Picture(FieldArt(paint, e_FieldArt::Weapon), at({p.x, 0.0f, p.z}), Turned(UP, turn), at.Pixels(WEAPON_RADIUS_F));
    }

    for (const auto* shot : scene.Shots) {
        // Inactive shots are neither drawn nor counted.
        if (!shot->IsProjectileActive())
            continue;
        const Eng::Transform& transform = shot->GetTransform();
        const bool frozen = dynamic_cast<const Gameplay::Towers::ProjectileFrozen*>(shot) != nullptr;
        const Eng::Vector3 p = transform.Position();
        // Picture takes half the longer side, hence half the arrow's length, and never less than 4
        // pixels.
        paint.Picture(FieldArt(paint, frozen ? e_FieldArt::FrozenArrow : e_FieldArt::Arrow), at(p),
                      at.Direction(p, transform.Forward()), std::max(4.0f, at.Pixels(ARROW_LENGTH_F * 0.5f)));
        ++m_Counts.Shots;
    }
    for (const auto* bomb : scene.Bombs) {
        if (!bomb->IsThrown())
            continue;
        const Eng::Vector3 p = bomb->GetTransform().Position();
        const float half = std::max(3.0f, at.Pixels(BOMB_RADIUS_F));
        // The shadow lies on the ground and the bomb at its own height, so the gap between them
        // shows how high it flies.
        paint.Picture(FieldArt(paint, e_FieldArt::Shadow), at({p.x, 0.0f, p.z}), UP, half * 0.8f, White(0.45f));
        paint.Picture(FieldArt(paint, e_FieldArt::Bomb), at(p), Turned(UP, static_cast<float>(now) * 5.0f), half);
        // Thrown bombs count as shots, together with the arrows.
        ++m_Counts.Shots;
    }
    const Eng::Vector3 towerPosition = scene.Tower->GetTransform().Position();
    for (const Eng::ParticleEffect* effect : scene.Effects) {
        // Finished effects may still be in the scene; they are skipped, since DrawEffect would
        // hold them at their last, faint stage.
        if (!effect->IsAlive())
            continue;
        DrawEffect(paint, at, *effect, towerPosition, now);
        ++m_Counts.Effects;
    }
    if (textured)
        list.PopTextureID();
}

} // namespace Kav::App::Desktop
