#pragma once
// The kit's slot for the social-network SDK. The game installs its SDK before it starts it (or the
// host does) and keeps it alive while the kit runs; PrivacyHelper reads it on the main thread to set
// the advertiser-tracking flag.

#include "platform/Social.h"

namespace KestrovaHelper {

class SocialPlatform {
public:
    SocialPlatform() = delete;

    // Not owned. Returns the one installed before; nullptr uninstalls.
    static Platform::ISocialSdk* SetSocialSdk(Platform::ISocialSdk* sdk);
    // nullptr when none is installed.
    static Platform::ISocialSdk* SocialSdk();
};

} // namespace KestrovaHelper
