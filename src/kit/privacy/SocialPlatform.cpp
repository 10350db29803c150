/*
 * Keeps the installed SDK in one atomic pointer, so installing one and learning the previous one
 * is a single step.
 */
#include "kit/privacy/SocialPlatform.h"

#include <atomic>

namespace KestrovaHelper {

namespace {

std::atomic<Platform::ISocialSdk*> g_SocialSdk{nullptr};

} // namespace

Platform::ISocialSdk* SocialPlatform::SetSocialSdk(Platform::ISocialSdk* sdk) { return g_SocialSdk.exchange(sdk); }

Platform::ISocialSdk* SocialPlatform::SocialSdk() { return g_SocialSdk.load(); }

} // namespace KestrovaHelper
