#pragma once
// A one-line text field of the privacy screen's request form (name, e-mail). The front end's text
// input hands it what the player typed (SetText); it shows the text in its label and tells its
// listener. Holds outside input: nothing here logs it. Main thread.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"

#include <string>

namespace Eng {
class Text;
}

namespace KestrovaUi {

class PrivacyInputField final : public Eng::Behaviour {
public:
    const std::string& GetText() const { return m_Text; }
    // Keeps the text, shows it and fires OnEdited with it.
    void SetText(std::string text);
    void SetLabel(Eng::Text* label) { m_Label = label; }

    Eng::Event<const std::string&>& OnEdited() { return m_OnEdited; }

private:
    std::string m_Text;
    Eng::Ref<Eng::Text> m_Label;
    Eng::Event<const std::string&> m_OnEdited;
};

} // namespace KestrovaUi
