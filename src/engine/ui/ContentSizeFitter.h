#pragma once
// Sizes its own rectangle to the preferred size of the layout group on the same object, along the
// axes set to fit. It runs whenever that group lays out (the group fits it first), and at once on
// ApplyFit; switched off, the size stays as it is. Without a switched-on layout group on its object
// it does nothing.

#include "engine/Behaviour.h"

namespace Eng {

enum class e_FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
public:
    e_FitMode HorizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(e_FitMode mode)
    {
        m_HorizontalFit = mode;
        MarkGroupDirty();
    }
    e_FitMode VerticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(e_FitMode mode)
    {
        m_VerticalFit = mode;
        MarkGroupDirty();
    }

    void ApplyFit();

protected:
    void OnEnable() override { MarkGroupDirty(); }

private:
    // The group lays out (and so fits) again at its next LateUpdate.
    void MarkGroupDirty();

    e_FitMode m_HorizontalFit = e_FitMode::Unconstrained;
    e_FitMode m_VerticalFit = e_FitMode::Unconstrained;
};

} // namespace Eng
