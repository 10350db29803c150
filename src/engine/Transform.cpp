/*
 * Works out world placement from local placement on demand and keeps the child lists in order.
 * Setters store local values and mark the subtree stale; the first world read then runs
 * RefreshWorld, which refreshes stale ancestors first. World setters convert into the parent's
 * space and go through the local setters. A move to the last place is only queued on the parent,
 * so code that needs the order calls ApplyMovesToEnd first.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>

namespace Eng {

namespace {

// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by a zero scale maps
// back to 0: (6, 4, 2) by (2, 0, 1) gives (3, 0, 2).
Vector3 SafeDivide(Vector3 v, Vector3 by)
{
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(v.x, by.x), divide(v.y, by.y), divide(v.z, by.z)};
}

} // namespace

void Transform::MarkMoved()
{
    ++m_MoveCount;
    ++s_MoveEpoch;
    if (m_WorldStale)
        return;
    m_WorldStale = true;
    MarkChildrenStale();
}

void Transform::MarkSubtreeStale()
{
    // A stale descendant has advanced its count since it was last read, and so has its subtree.
    if (m_WorldStale)
        return;
    // Counts once per stale period, however often an ancestor moves before the next read.
    ++m_MoveCount;
    m_WorldStale = true;
    MarkChildrenStale();
}

void Transform::MarkChildrenStale()
{
    // Children unread since the last move are stale still: a walking enemy, whose own placement
    // the physics reads every frame, leaves its children's memory alone frame after frame.
    if (m_ChildrenStale)
        return;
    for (Transform* child : m_Children)
        child->MarkSubtreeStale();
    m_ChildrenStale = true;
}

void Transform::RefreshWorld() const
{
    // The local matrix: the rotation's columns scaled by the local scale, then the position.
    const Vector3 columns[3] = {m_LocalRotation * Vector3(m_LocalScale.x, 0.0f, 0.0f),
                                m_LocalRotation * Vector3(0.0f, m_LocalScale.y, 0.0f),
                                m_LocalRotation * Vector3(0.0f, 0.0f, m_LocalScale.z)};
    const float local[3][4] = {{columns[0].x, columns[1].x, columns[2].x, m_LocalPosition.x},
                               {columns[0].y, columns[1].y, columns[2].y, m_LocalPosition.y},
                               {columns[0].z, columns[1].z, columns[2].z, m_LocalPosition.z}};
    if (!m_Parent) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                m_World[row][column] = local[row][column];
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
    } else {
        if (m_Parent->m_WorldStale)
            m_Parent->RefreshWorld();
        // This child is about to be fresh; were the flag left set, the parent's next move would
        // skip it and its old placement would be served.
        m_Parent->m_ChildrenStale = false;
        const auto& parent = m_Parent->m_World;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The unwritten fourth row is 0 0 0 1, so only the last column takes the parent's
                // translation: a parent at x 10 with scale 2 and a child at x 3 give 10 + 2 * 3 =
                // 16.
                float sum = column == 3 ? parent[row][3] : 0.0f;
                for (int k = 0; k < 3; ++k)
                    sum += parent[row][k] * local[k][column];
                m_World[row][column] = sum;
            }
        }
        m_WorldRotation = m_Parent->m_WorldRotation * m_LocalRotation;
        // Multiplied per axis without regard to rotation, so a turned child of an unevenly scaled
        // parent gets an approximation.
        m_WorldScale = Vector3::Scale(m_Parent->m_WorldScale, m_LocalScale);
    }
    m_WorldStale = false;
}

Vector3 Transform::Position() const
{
    if (m_WorldStale)
        RefreshWorld();
    return {m_World[0][3], m_World[1][3], m_World[2][3]};
}

void Transform::SetPosition(Vector3 position)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const
{
    if (m_WorldStale)
        RefreshWorld();
    return m_WorldRotation;
}

void Transform::SetRotation(Quaternion rotation)
{
    SetLocalRotation(m_Parent ? m_Parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::LossyScale() const
{
    if (m_WorldStale)
        RefreshWorld();
    return m_WorldScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    if (m_WorldStale)
        RefreshWorld();
    const auto& m = m_World;
    return {m[0][0] * local.x + m[0][1] * local.y + m[0][2] * local.z + m[0][3],
            m[1][0] * local.x + m[1][1] * local.y + m[1][2] * local.z + m[1][3],
            m[2][0] * local.x + m[2][1] * local.y + m[2][2] * local.z + m[2][3]};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    // Undoes the levels from the root down, and within a level position, then rotation, then
    // scale. It reads local values, not the cache: with position 5 and scale 2, 9 becomes (9 - 5)
    // / 2 = 2.
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return SafeDivide(m_LocalRotation.Inverse() * (inParent - m_LocalPosition), m_LocalScale);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up)
{
    const Vector3 direction = worldTarget - Position();
    if (direction.SqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    // A cycle would make the walks up m_Parent in Root, IsChildOf and RefreshWorld endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: '" + m_GameObject->Name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read while the old parent is still linked, since the link decides these values.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_Parent) {
        // A queued move of this child must be used up before the removal, or applying it later
        // would put the child back into the old parent's list.
        m_Parent->ApplyMovesToEnd();
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_Parent = parent;
    if (m_Parent) {
        m_Parent->ApplyMovesToEnd(); // moves made before it joined put it after them
        m_Parent->m_Children.push_back(this);
        m_Parent->m_ChildrenStale = false;
    }
    MarkMoved();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetLocalScale(m_Parent ? SafeDivide(worldScale, m_Parent->LossyScale()) : worldScale);
    }
    m_GameObject->OnParentChanged();
}

std::size_t Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return 0;
    m_Parent->ApplyMovesToEnd();
    const auto& siblings = m_Parent->m_Children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    if (index + 1 >= siblings.size()) {
        // Applied when the order is next read, or once the moves outnumber the children.
        m_Parent->m_MovedToEnd.push_back(this);
        if (m_Parent->m_MovedToEnd.size() > siblings.size())
            m_Parent->ApplyMovesToEndNow();
        return;
    }
    // A queued move of this child, left pending, would later override the index set here.
    m_Parent->ApplyMovesToEnd();
    // One rotation of the stretch between the old and the new place, without a removal and an
    // insertion.
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end())
        return;
    // The limit matters for the largest size_t, where index + 1 above wraps to 0 and misses the
    // last-place branch.
    const auto wanted = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
    // In A B C D, moving A to 2 gives B C A D, and moving D to 1 gives A D B C.
    if (wanted > at)
        std::rotate(at, at + 1, wanted + 1);
    else if (wanted < at)
        std::rotate(wanted, at, at + 1);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(m_Parent ? m_Parent->m_Children.size() : 0); }

void Transform::ApplyMovesToEndNow() const
{
    // The last move of each child decides its place: walk the moves from the back, keeping each
    // child's first sighting, then turn the tail round.
    std::vector<Transform*> tail;
    // Moves A, B, A are seen from the back as A, B and turned into B, A, so the children A B C end
    // as C B A.
    for (auto move = m_MovedToEnd.rbegin(); move != m_MovedToEnd.rend(); ++move)
        if (!(*move)->m_MovingToEnd) {
            (*move)->m_MovingToEnd = true;
            tail.push_back(*move);
        }
    m_MovedToEnd.clear();
    std::reverse(tail.begin(), tail.end());
    std::erase_if(m_Children, [](const Transform* child) { return child->m_MovingToEnd; });
    for (Transform* child : tail) {
        child->m_MovingToEnd = false;
        m_Children.push_back(child);
    }
}

Transform* Transform::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    ApplyMovesToEnd();
    for (Transform* child : m_Children) {
        if (child->m_GameObject->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        // Same-named siblings are each tried: "Panel/Button" is found in the second Panel when the
        // first has no Button.
        if (Transform* found = child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    return root;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at the parent, so a transform does not count as its own child; SetParent tests that
    // case itself.
    for (const Transform* at = m_Parent; at; at = at->m_Parent)
        if (at == &ancestor)
            return true;
    return false;
}

} // namespace Eng
