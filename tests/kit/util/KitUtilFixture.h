#pragma once
// A headless engine with the scripted OS installed for the kit and every cached value of the
// kit's static helpers forgotten, before and after each test.

#include "kit/ab/AbHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/ApplicationHelper.h"
#include "kit/util/InitialiserHelper.h"
#include "kit/util/OsPlatform.h"
#include "kit/util/VersionHelper.h"
#include "support/HeadlessEngine.h"
#include "vendors/os/ScriptedOs.h"

namespace KitTest {

inline void ResetKitUtilities()
{
    KestrovaHelper::AbHelper::ResetForTests();
    KestrovaHelper::ApplicationHelper::ResetForTests();
    KestrovaHelper::VersionHelper::ResetForTests();
    KestrovaHelper::InitialiserHelper::ResetForTests();
    KestrovaHelper::SaveGameHelper::ResetForTests();
}

class KitUtilFixture : public KavTest::EngineFixture {
protected:
    void SetUp() override { ResetKitUtilities(); }
    void TearDown() override { ResetKitUtilities(); }

    Vendors::ScriptedOs Os;
    KestrovaHelper::ScopedOs OsScope{Os};
};

} // namespace KitTest
