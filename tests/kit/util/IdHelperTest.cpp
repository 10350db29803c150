// Device, player and deep-link identities.

#include "KitUtilFixture.h"
#include "kit/util/IdHelper.h"

#include <gtest/gtest.h>

using KestrovaHelper::IdHelper;
using KestrovaHelper::SaveGameHelper;

namespace {

// Checks the three identities built on the scripted OS and the save store. The device id is read
// from the OS afresh on each call, the player id is the first device id seen and is then kept in
// the store, and the deep-link id is derived from the package id.
class IdHelperTest : public KitTest::KitUtilFixture {};

TEST_F(IdHelperTest, EveryDeviceIdReadIsLogged)
{
    Os.SetDeviceId("a1b2c3d4e5f60718");
    EXPECT_EQ(IdHelper::DeviceId(), "a1b2c3d4e5f60718");
    EXPECT_EQ(IdHelper::DeviceId(), "a1b2c3d4e5f60718");
    EXPECT_EQ(Log().Lines(Eng::e_LogLevel::Info),
              (std::vector<std::string>{"Android ID: a1b2c3d4e5f60718", "Android ID: a1b2c3d4e5f60718"}));
}

TEST_F(IdHelperTest, ThePlayerIdIsTheFirstDeviceIdAndStaysWhenTheDeviceIdChanges)
{
    Os.SetDeviceId("1111111111111111");
    EXPECT_EQ(IdHelper::PlayerId(), "1111111111111111");
    EXPECT_EQ(SaveGameHelper::GetString("PlayerIdHelper_PlayerId"), "1111111111111111");

    // A changed device id must not turn the player into someone else, so the stored value is
    // returned from now on.
    Os.SetDeviceId("2222222222222222");
    EXPECT_EQ(IdHelper::PlayerId(), "1111111111111111");
    // The device id is still read (and logged) on every call.
    EXPECT_EQ(Os.DeviceIdReads(), 2);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Info, "Android ID: 2222222222222222"));
}

TEST_F(IdHelperTest, ThePlayerIdAlreadyInTheStoreWins)
{
    // Stored before the first PlayerId call, as after a restored save; the device id must not
    // overwrite it.
    SaveGameHelper::SetString("PlayerIdHelper_PlayerId", "restored-player");
    EXPECT_EQ(IdHelper::PlayerId(), "restored-player");
}

TEST_F(IdHelperTest, TheDeepLinkIdIsKsAndTheStartOfThePackageIdsMd5)
{
    // Digests computed outside the program (md5sum).
    const struct {
        // The id is "ks" and the first six lower-case hex digits of the digest: 94ccc19e... gives
        // ks94ccc1.
        const char* Package;
        const char* Expected;
    } CASES[] = {
        {"com.kav.test", "ks94ccc1"},             // 94ccc19e771f6196d13b299e8f02294a
        {"com.example.towerdefence", "kscc7a47"}, // cc7a47195d83fc6746dbd702f33965d7
        {"", "ksd41d8c"},                         // d41d8cd98f00b204e9800998ecf8427e
    };
    for (const auto& entry : CASES) {
        Os.SetPackageIdentifier(entry.Package);
        EXPECT_EQ(IdHelper::DeepLinkId(), entry.Expected) << entry.Package;
    }
}

} // namespace
