#pragma once
// A text of the rate popup: at creation it fills its text element from its entry (title,
// description or button label). Main thread.

#include "kit/ui/KestrovaUiText.h"

#include <cstdint>
#include <string>

namespace KestrovaUi {

class RatePopupText final : public KestrovaUiText {
public:
    enum class Entry : int32_t { Title = 0, Description = 1, Button = 2 };

    explicit RatePopupText(Entry entry = Entry::Title) : m_Entry(entry) {}

    Entry GetEntry() const { return m_Entry; }

    // "High Five!", "Loving " + product name + "? Leave us a review!", "Review".
    static std::string GetRatePopupText(Entry entry);

protected:
    void Awake() override;

private:
    Entry m_Entry;
};

} // namespace KestrovaUi
