#pragma once
// A text of the privacy screen: fills its text element from its entry at creation, and again when
// the screen shows a page (the access page's title and identifier change with the player's choice).
// Main thread.

#include "kit/ui/KestrovaUiText.h"

#include <cstdint>
#include <string>

namespace KestrovaUi {

class PrivacyScreen;

class PrivacyText final : public KestrovaUiText {
public:
    enum class Entry : int32_t {
        WelcomeTitle = 0, WelcomeBody = 1, AcceptButton = 2, RejectButton = 3,
        ConfirmTitle = 4, ConfirmBody = 5, ConfirmAnalytics = 6, ConfirmBugTracking = 7, ConfirmTargetted = 8,
        ConfirmAge = 9,
        SettingsTitle = 10, SettingsBody = 11, SettingsAnalytics = 12, SettingsAds = 13, SettingsInformation = 14,
        SettingsClose = 15,
        InformationTitle = 16, InformationPrivacy = 17, InformationPartner = 18, InformationForget = 19,
        InformationAccess = 20, InformationBack = 21,
        AccessTitle = 22, AccessBody = 23, AccessIdfa = 24, AccessResetIos = 25, AccessResetAndroid = 26,
        AccessSend = 27, AccessBack = 28,
        CcpaTitle = 29, CcpaBody = 30, CcpaShare = 31,
    };

    // The screen whose state and settings the texts speak of; it outlives its texts.
    PrivacyText(Entry entry, PrivacyScreen& screen) : m_Entry(entry), m_Screen(&screen) {}

    Entry GetEntry() const { return m_Entry; }
    void Refresh();

protected:
    void Awake() override { Refresh(); }

private:
    Entry m_Entry;
    PrivacyScreen* m_Screen;
};

} // namespace KestrovaUi
