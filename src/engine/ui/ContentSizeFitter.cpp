/*
 * Writes the preferred size of the object's layout group into its RectTransform, and marks that
 * group dirty when a fit mode changes. LayoutGroup calls ApplyFit before it reads the fitted size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

void ContentSizeFitter::ApplyFit()
{
    const LayoutGroup* group = GetComponent<LayoutGroup>();
    RectTransform* own = GetComponent<RectTransform>();
    if (!group || !group->Enabled() || !own)
        return;
    if (m_HorizontalFit == e_FitMode::Unconstrained && m_VerticalFit == e_FitMode::Unconstrained)
        return;
    // Both axes use one measurement taken before either is written, so a flexible grid's height
    // still follows from the old width.
    const Vector2 preferred = group->PreferredSize();
    if (m_HorizontalFit == e_FitMode::PreferredSize)
        own->SetSizeWithCurrentAnchors(e_RectAxis::Horizontal, preferred.x);
    if (m_VerticalFit == e_FitMode::PreferredSize)
        own->SetSizeWithCurrentAnchors(e_RectAxis::Vertical, preferred.y);
}

void ContentSizeFitter::MarkGroupDirty()
{
    if (GetGameObject().IsDestroying())
        return;
    if (auto* group = GetComponent<LayoutGroup>())
        group->MarkDirty();
}

} // namespace Eng
