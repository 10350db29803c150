#pragma once
// A label. The text is kept exactly as written, rich-text tags included (<color=#fff>,
// <size=80%>, <br>, <sprite=1>); the front end renders the tags. The font size is in canvas units.

#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace Eng {

class Text : public Graphic {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    Platform::e_TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(Platform::e_TextAnchor alignment) { m_Alignment = alignment; }

    Platform::e_GraphicKind Kind() const override { return Platform::e_GraphicKind::Text; }
    void DescribeTo(Platform::UiDrawItem& item, float scaleFactor) const override;

private:
    std::string m_Text;
    float m_FontSize = 36.0f;
    Platform::e_TextAnchor m_Alignment = Platform::e_TextAnchor::MiddleCenter;
};

} // namespace Eng
