#pragma once
// A headless engine with the kit's privacy pieces at their first-launch state: a scripted region
// (Great Britain unless a test says otherwise), a scripted OS whose link handler records what it is
// handed, no advertising-identifier service (as on Android) and no social SDK installed.

#include "kit/InvalidOperationError.h"
#include "kit/adverts/AdvertHelper.h"
#include "kit/privacy/AdvertisingIdentifierHelper.h"
#include "kit/privacy/PrivacyHelper.h"
#include "kit/privacy/RegionHelper.h"
#include "kit/privacy/ScriptedRegionSource.h"
#include "kit/privacy/SocialPlatform.h"
#include "kit/queue/ExecutionHelper.h"
#include "kit/save/PauseHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/OsPlatform.h"
#include "support/HeadlessEngine.h"
#include "vendors/os/ScriptedOs.h"

#include <gtest/gtest.h>

#include <string>

namespace KavTest {

class PrivacyTestFixture : public EngineFixture {
protected:
    void SetUp() override { ResetKit(); }
    void TearDown() override { ResetKit(); }

    static void ResetKit()
    {
        KestrovaHelper::AdvertHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
        KestrovaHelper::AdvertisingIdentifierHelper::ResetForTests();
        KestrovaHelper::SocialPlatform::SetSocialSdk(nullptr);
        KestrovaHelper::ExecutionHelper::ResetForTests();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        KestrovaHelper::PauseHelper::ResetForTests();
    }

    // A new launch over the same preference store: the store is written as at quit and loads again;
    // the privacy state is not initialised any more.
    void Restart()
    {
        Engine().NotifyApplicationQuit();
        KestrovaHelper::SaveGameHelper::ResetForTests();
        KestrovaHelper::PauseHelper::ResetForTests();
        KestrovaHelper::PrivacyHelper::ResetForTests();
    }

    // Runs `what`, which must throw the kit's error, and gives its message.
    template <class F>
    static std::string InvalidOperationMessage(F&& what)
    {
        try {
            what();
        } catch (const Kestrova::InvalidOperationError& error) {
            return error.what();
        }
        return "<nothing thrown>";
    }

    KestrovaHelper::ScriptedRegionSource Region{std::string("GB")};
    Vendors::ScriptedOs Os;

private:
    KestrovaHelper::ScopedRegionSource m_RegionScope{Region};
    KestrovaHelper::ScopedOs m_OsScope{Os};
};

} // namespace KavTest
