#pragma once
// The base of the kit's text components: holds the one text element it fills (the Text on its own
// object unless another is given) and the product name the kit's texts speak of. Main thread.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace KestrovaUi {

class KestrovaUiText : public Eng::Behaviour {
public:
    static constexpr std::string_view DEFAULT_PRODUCT_NAME = "Kav";

    // The name of the game as the kit's texts and pages show it.
    static const std::string& ProductName();
    static void SetProductName(std::string name);

    // The text element; nullptr until one is set or found on the object.
    Eng::Text* Text() const;
    void SetTextElement(Eng::Text* text) { m_Text = text; }

    // Tests and the registry's teardown. The product name is the host's setting and is kept;
    // RestoreDefaultProductName is for tests that change it.
    static void ResetForTests();
    static void RestoreDefaultProductName();

protected:
    // Writes to the text element, if there is one.
    void SetText(std::string text);

private:
    Eng::Ref<Eng::Text> m_Text;
};

} // namespace KestrovaUi
