// The server's secrets: the shape and spread of new recovery codes, how a typed code is read, the
// stored hash of a secret, and the comparison of hashes.

#include "server/CloudSecrets.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using namespace Kav::Server;

TEST(CloudSecretsTest, NewRecoveryCodesAreFourGroupsOfTheAlphabetAndDoNotRepeat)
{
    const std::regex shape("[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = NewRecoveryCode();
        EXPECT_TRUE(std::regex_match(code, shape)) << code;
        EXPECT_TRUE(seen.insert(code).second) << code;
        EXPECT_EQ(NormaliseRecoveryCode(code).size(), 16u);
    }
}

TEST(CloudSecretsTest, ATypedRecoveryCodeIsReadLeniently)
{
    struct Case {
        const char* Typed;
        const char* Read;
    };
    const Case cases[] = {
        {"7KQ2-M9XD-E4TR-0BWZ", "7KQ2M9XDE4TR0BWZ"},
        {"7kq2 m9xd e4tr 0bwz", "7KQ2M9XDE4TR0BWZ"},
        {"7KQ2M9XDE4TROBWZ", "7KQ2M9XDE4TR0BWZ"},  // O read as zero
        {"1111-IIII-LLLL-iiii", "1111111111111111"},
        {"7KQ2-M9XD-E4TR-0BW", ""},                // too short
        {"7KQ2-M9XD-E4TR-0BWZZ", ""},              // too long
        {"7KQ2-M9XD-E4TR-0BWU", ""},               // U is not in the alphabet
        {"7KQ2_M9XD_E4TR_0BWZ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormaliseRecoveryCode(c.Typed), c.Read) << c.Typed;
    }
}

TEST(CloudSecretsTest, TokensAndIdsAreHexOfTheirLengthAndHashesAreSha256)
{
    EXPECT_TRUE(std::regex_match(NewSessionToken(), std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(std::regex_match(NewPlayerId(), std::regex("[0-9a-f]{32}")));
    EXPECT_NE(NewSessionToken(), NewSessionToken());
    EXPECT_EQ(HashSecret("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CloudSecretsTest, SecretsAreEqualOnlyWhenEveryByteIs)
{
    const std::string hash = HashSecret("token");
    std::string lastDiffers = hash;
    lastDiffers.back() = lastDiffers.back() == '0' ? '1' : '0';
    EXPECT_TRUE(SecretsEqual(hash, HashSecret("token")));
    EXPECT_FALSE(SecretsEqual(hash, lastDiffers));
    EXPECT_FALSE(SecretsEqual(hash, hash.substr(0, 63)));
    EXPECT_FALSE(SecretsEqual(hash, ""));
    EXPECT_TRUE(SecretsEqual("", ""));
}

}  // namespace
