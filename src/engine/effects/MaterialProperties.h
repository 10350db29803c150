#pragma once
// The per-object properties of a material as state: named floats (a hit flash, a dissolve amount,
// a shine position) and named colours, with the main colour under MAIN_COLOR_NAME. Game code and
// tweens set them at any time; a front end draws from them. Names are the shader's ("_Dissolve").

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "platform/Effects.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Eng {

class MaterialProperties final : public Behaviour, public Platform::IMaterialProperties {
public:
    static constexpr std::string_view MAIN_COLOR_NAME = "_Color";

    // Platform::IMaterialProperties
    void SetFloat(std::string_view name, float value) override;
    float GetFloat(std::string_view name, float fallback = 0.0f) const override;
    bool HasFloat(std::string_view name) const override { return m_Floats.find(name) != m_Floats.end(); }

    void SetColor(std::string_view name, Color color);
    // The colour set last, or fallback for one never set.
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    bool HasColor(std::string_view name) const { return m_Colors.find(name) != m_Colors.end(); }
    void SetColor(Color color) { SetColor(MAIN_COLOR_NAME, color); }
    Color GetColor() const { return GetColor(MAIN_COLOR_NAME); }

    const std::map<std::string, float, std::less<>>& Floats() const { return m_Floats; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return m_Colors; }

private:
    std::map<std::string, float, std::less<>> m_Floats;
    std::map<std::string, Color, std::less<>> m_Colors;
};

} // namespace Eng
