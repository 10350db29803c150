#include "app/desktop/FieldRenderer.h"

#include "app/desktop/FieldPalette.h"
#include "engine/Engine.h"
#include "engine/camera/FieldView.h"
#include "engine/effects/LineEffect.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/environment/ChapterEnvironmentMoving.h"
#include "gameplay/environment/DynamicEnvironmentObject.h"
#include "gameplay/projectiles/Bomb.h"
#include "gameplay/projectiles/Projectile.h"
#include "gameplay/projectiles/ProjectileFrozen.h"
#include "gameplay/towers/Tower.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace Kav::App::Desktop {

namespace {

using Gameplay::Enemies::Enemy;

constexpr float TOWER_RADIUS_F = 1.1f;
constexpr float TOWER_ROOF_RADIUS_F = 0.45f;
constexpr float BOSS_SCALE_F = 1.35f;
// Enemies are drawn a little larger than their colliders so that a kind's colour reads at a glance.
constexpr float ENEMY_DRAW_SCALE_F = 1.4f;
constexpr float DEFAULT_ENEMY_RADIUS_F = 0.45f;
constexpr float TREE_RADIUS_F = 0.9f;
constexpr float COIN_RADIUS_F = 0.22f;
constexpr float SHOT_RADIUS_F = 0.14f;
constexpr float SHOT_TAIL_F = 0.7f;
constexpr float BOMB_RADIUS_F = 0.3f;
constexpr float EFFECT_RADIUS_F = 0.7f;
constexpr float GROUND_TILE_HALF_F = 3.0f;
constexpr float MIN_LINE_PIXELS_F = 1.0f;
constexpr float DEAD_ALPHA_F = 0.35f;
constexpr Rgb OUTLINE_COLOR{20, 20, 20};
constexpr float OUTLINE_SHADE_F = 0.6f;
constexpr std::string_view GROUND_PREFIX = "Ground";
constexpr std::string_view LAUNCHER_NAME = "Launcher";
constexpr std::string_view ENEMY_NUMBER_SEPARATOR = "__";

ImU32 Packed(Rgb color, float alpha = 1.0f)
{
    return IM_COL32(color.R, color.G, color.B, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * t));
    };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B)};
}

// Sides of an enemy's outline: a thousand enemies of a few pixels each must not cost the renderer
// twenty triangles apiece, while a boss seen close stays round.
int SegmentsFor(float pixels)
{
    constexpr float SEGMENTS_PER_PIXEL_F = 0.8f;
    constexpr int FEWEST_SEGMENTS = 8;
    constexpr int MOST_SEGMENTS = 20;
    return std::clamp(static_cast<int>(pixels * SEGMENTS_PER_PIXEL_F), FEWEST_SEGMENTS, MOST_SEGMENTS);
}

// What one walk of the scene finds, in drawing order's buckets.
struct FieldScene {
    const Gameplay::Towers::Tower* Tower = nullptr;
    const Gameplay::Progression::ChapterEnvironmentMoving* Moving = nullptr;
    std::vector<const Eng::Transform*> Trees;
    std::vector<const Eng::LineEffect*> Lines;
    std::vector<const Gameplay::Drops::DroppedItem*> Coins;
    std::vector<const Enemy*> Enemies;
    std::vector<const Gameplay::Towers::Projectile*> Shots;
    std::vector<const Gameplay::Towers::Bomb*> Bombs;
    std::vector<const Eng::ParticleEffect*> Effects;
    int32_t Objects = 0;
};

void Collect(const Eng::Transform& at, FieldScene& scene)
{
    const Eng::GameObject& object = at.GetGameObject();
    if (!object.ActiveInHierarchy())
        return;
    ++scene.Objects;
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
        else if (dynamic_cast<const Gameplay::Progression::DynamicEnvironmentObject*>(raw))
            scene.Trees.push_back(&at);
        else if (const auto* moving = dynamic_cast<const Gameplay::Progression::ChapterEnvironmentMoving*>(raw))
            scene.Moving = moving;
        else if (const auto* tower = dynamic_cast<const Gameplay::Towers::Tower*>(raw))
            scene.Tower = tower;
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
    ImVec2 operator()(Eng::Vector3 world) const
    {
        const Eng::Vector2 screen = m_View.WorldToScreen(world);
        return {screen.x, m_ScreenHeight - screen.y};
    }
    float Pixels(float worldLength) const { return worldLength * m_Scale; }

private:
    const Eng::FieldView& m_View;
    float m_ScreenHeight;
    float m_Scale;
};

void DrawEnemy(ImDrawList& list, const Projector& at, const Enemy& enemy, bool flashing)
{
    const Eng::Transform& transform = enemy.GetTransform();
    const auto* collider = enemy.GetGameObject().GetComponent<Eng::SphereCollider>();
    float radius = (collider ? collider->Radius() : DEFAULT_ENEMY_RADIUS_F) * ENEMY_DRAW_SCALE_F;
    if (enemy.IsBoss())
        radius *= BOSS_SCALE_F;
    // The spawner numbers its enemies: "Skeleton__3" is of the kind "Skeleton".
    const std::string_view name = enemy.GetGameObject().Name();
    Rgb color = EnemyColorOf(name.substr(0, name.find(ENEMY_NUMBER_SEPARATOR)));
    if (enemy.IsFreezing())
        color = Mix(color, FROZEN_TINT_COLOR, 0.5f);
    if (flashing)
        color = HIT_FLASH_COLOR;
    const float alpha = enemy.IsDead() ? DEAD_ALPHA_F : 1.0f;
    const Eng::Vector3 ground{transform.Position().x, 0.0f, transform.Position().z};
    const ImVec2 centre = at(ground);
    const float pixels = std::max(2.0f, at.Pixels(radius));
    const int segments = SegmentsFor(pixels);
    // The outline is a darker disc under the body: one fan of opaque triangles where a stroked
    // ring costs twice the triangles, blended.
    const float outline = enemy.IsBoss() ? 2.5f : 1.0f;
    list.AddCircleFilled(centre, pixels + outline, Packed(Mix(color, OUTLINE_COLOR, OUTLINE_SHADE_F), alpha), segments);
    list.AddCircleFilled(centre, pixels, Packed(color, alpha), segments);
    // The facing: a nose on the side the enemy looks to.
    const Eng::Vector3 forward = transform.Forward();
    const Eng::Vector3 flat = Eng::Vector3(forward.x, 0.0f, forward.z).Normalized();
    const Eng::Vector3 side{flat.z, 0.0f, -flat.x};
    const ImVec2 tip = at(ground + flat * (radius * 1.45f));
    const ImVec2 left = at(ground + flat * (radius * 0.6f) + side * (radius * 0.55f));
    const ImVec2 right = at(ground + flat * (radius * 0.6f) - side * (radius * 0.55f));
    list.AddTriangleFilled(tip, left, right, Packed(color, alpha));
}

void DrawTower(ImDrawList& list, const Projector& at, const Gameplay::Towers::Tower& tower)
{
    const Eng::Transform& transform = tower.GetTransform();
    const Eng::Vector3 ground{transform.Position().x, 0.0f, transform.Position().z};
    const ImVec2 centre = at(ground);
    list.AddCircleFilled(centre, at.Pixels(TOWER_RADIUS_F), Packed(TOWER_COLOR), 32);
    const Eng::Transform* launcher = transform.Find(LAUNCHER_NAME);
    const Eng::Vector3 forward = launcher ? launcher->Forward() : transform.Forward();
    const Eng::Vector3 flat = Eng::Vector3(forward.x, 0.0f, forward.z).Normalized();
    list.AddLine(centre, at(ground + flat * (TOWER_RADIUS_F * 1.3f)), Packed(TOWER_ROOF_COLOR),
                 std::max(2.0f, at.Pixels(0.18f)));
    list.AddCircleFilled(centre, at.Pixels(TOWER_ROOF_RADIUS_F), Packed(TOWER_ROOF_COLOR), 20);
}

void DrawLine(ImDrawList& list, const Projector& at, const Eng::LineEffect& line)
{
    const std::size_t count = line.PositionCount();
    if (count < 2)
        return;
    std::vector<ImVec2> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(at(line.WorldPosition(i)));
    const Eng::Color color = line.GetColor();
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
    list.AddPolyline(points.data(), static_cast<int>(points.size()), packed, ImDrawFlags_None,
                     std::max(MIN_LINE_PIXELS_F, at.Pixels(line.Width())));
}

} // namespace

bool FieldRenderer::Flashing(const Enemy& enemy, double realTime, int64_t frame)
{
    Flash& flash = m_Flashes[&enemy];
    if (flash.Enemy.Get() != &enemy) {
        flash = Flash{};
        flash.Enemy = Eng::Ref<Enemy>(const_cast<Enemy*>(&enemy));
        flash.Health = enemy.CurrentHealth();
    }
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
    m_Counts = Counts{};
    m_Counts.Objects = scene.Objects;
    m_Ground.reset();
    if (!scene.Tower) {
        m_Flashes.clear();
        return;
    }

    const Projector at(Eng::FieldView::Of(engine), screenHeight);
    // The ground is the frame's clear colour: a full-screen fill costs the software renderer dearly.
    m_Ground = scene.Moving ? MOVING_GROUND_COLOR : STATIC_GROUND_COLOR;
    if (scene.Moving) {
        const Eng::Transform& root = scene.Moving->GetTransform();
        for (const Eng::Transform* child : root.Children()) {
            if (!child->GetGameObject().ActiveInHierarchy() || !child->GetGameObject().Name().starts_with(GROUND_PREFIX))
                continue;
            const Eng::Vector3 p = child->Position();
            list.AddRectFilled(at({p.x - GROUND_TILE_HALF_F, 0.0f, p.z + GROUND_TILE_HALF_F}),
                               at({p.x + GROUND_TILE_HALF_F, 0.0f, p.z - GROUND_TILE_HALF_F}),
                               Packed(GROUND_TILE_COLOR), at.Pixels(0.6f));
        }
    }
    for (const Eng::Transform* tree : scene.Trees) {
        const Eng::Vector3 p = tree->Position();
        list.AddCircleFilled(at({p.x, 0.0f, p.z}), at.Pixels(TREE_RADIUS_F), Packed(TREE_COLOR), 16);
    }
    m_Counts.Trees = static_cast<int32_t>(scene.Trees.size());
    for (const Eng::LineEffect* line : scene.Lines)
        DrawLine(list, at, *line);

    for (const auto* coin : scene.Coins) {
        const ImVec2 centre = at(coin->GetTransform().Position());
        list.AddCircleFilled(centre, std::max(2.0f, at.Pixels(COIN_RADIUS_F)), Packed(COIN_COLOR), 12);
        list.AddCircle(centre, std::max(2.0f, at.Pixels(COIN_RADIUS_F)), Packed({120, 80, 0}), 12, 1.0f);
    }
    m_Counts.Coins = static_cast<int32_t>(scene.Coins.size());

    const double now = engine.RealTime();
    const int64_t frame = engine.FrameCount();
    for (const Enemy* enemy : scene.Enemies)
        DrawEnemy(list, at, *enemy, Flashing(*enemy, now, frame));
    std::erase_if(m_Flashes, [frame](const auto& entry) { return entry.second.SeenFrame != frame; });
    m_Counts.Enemies = static_cast<int32_t>(scene.Enemies.size());

    DrawTower(list, at, *scene.Tower);

    for (const auto* shot : scene.Shots) {
        if (!shot->IsProjectileActive())
            continue;
        const Eng::Transform& transform = shot->GetTransform();
        const bool frozen = dynamic_cast<const Gameplay::Towers::ProjectileFrozen*>(shot) != nullptr;
        const ImU32 color = Packed(frozen ? FROZEN_PROJECTILE_COLOR : PROJECTILE_COLOR);
        const Eng::Vector3 p = transform.Position();
        list.AddLine(at(p - transform.Forward() * SHOT_TAIL_F), at(p), color, std::max(1.5f, at.Pixels(0.08f)));
        list.AddCircleFilled(at(p), std::max(2.0f, at.Pixels(SHOT_RADIUS_F)), color, 8);
        ++m_Counts.Shots;
    }
    for (const auto* bomb : scene.Bombs) {
        if (!bomb->IsThrown())
            continue;
        const Eng::Vector3 p = bomb->GetTransform().Position();
        list.AddCircleFilled(at({p.x, 0.0f, p.z}), std::max(2.0f, at.Pixels(BOMB_RADIUS_F * 0.8f)),
                             Packed({0, 0, 0}, 0.3f), 12);
        list.AddCircleFilled(at(p), std::max(2.0f, at.Pixels(BOMB_RADIUS_F)), Packed(BOMB_COLOR), 12);
        ++m_Counts.Shots;
    }
    for (const Eng::ParticleEffect* effect : scene.Effects) {
        if (!effect->IsAlive())
            continue;
        // A ring that grows over the effect's real-time second, so bursts read as bursts.
        const float phase = static_cast<float>(std::fmod(now, 1.0));
        const float radius = at.Pixels(EFFECT_RADIUS_F * (0.6f + 0.4f * phase));
        list.AddCircle(at(effect->GetTransform().Position()), std::max(3.0f, radius),
                       Packed(EFFECT_COLOR, 0.55f * (1.0f - 0.5f * phase)), 16, 2.0f);
        ++m_Counts.Effects;
    }
}

} // namespace Kav::App::Desktop
