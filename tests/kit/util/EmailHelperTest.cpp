// Support mail: address checks, text escaping and the mailto link handed to the platform.

#include "KitUtilFixture.h"
#include "kit/util/EmailHelper.h"

#include <gtest/gtest.h>

#include <ostream>

using KestrovaHelper::EmailHelper;

namespace {

// Follows a support mail from the typed address to the link given to the platform. The address is
// trimmed and judged first, the subject and body are percent-encoded, and the mailto link built
// from them goes to the scripted OS, which records it and can be told to refuse it. A bad address
// stops the path before the OS is asked.
struct AddressCase {
    const char* Input;
    bool Valid;
    // The address after the call. It is trimmed even when it is judged invalid.
    const char* HandedBack;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name a failing case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const AddressCase& entry, std::ostream* out) { *out << '"' << entry.Input << '"'; }

class ValidateAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ValidateAddressTest, TrimsSpacesAndJudgesTheTrimmedAddress)
{
    // A std::string of its own, because ValidateAddress trims its argument in place.
    std::string address = GetParam().Input;
    EXPECT_EQ(EmailHelper::ValidateAddress(address), GetParam().Valid) << '"' << GetParam().Input << '"';
    EXPECT_EQ(address, GetParam().HandedBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidateAddressTest,
                         ::testing::Values(AddressCase{"support@example.com", true, "support@example.com"},
                                           AddressCase{"  support@example.com  ", true, "support@example.com"},
                                           AddressCase{"a@b", true, "a@b"},
                                           AddressCase{"", false, ""},
                                           AddressCase{"   ", false, ""},
                                           AddressCase{"support.example.com", false, "support.example.com"},
                                           AddressCase{"@example.com", false, "@example.com"},
                                           AddressCase{" @example.com", false, "@example.com"},
                                           AddressCase{"support@", false, "support@"},
                                           AddressCase{"support@example.", false, "support@example."},
                                           AddressCase{"support@example.com. ", false, "support@example.com."}));

TEST(EmailHelperTest, EscapeTextPercentEncodesAndWritesSpacesAsPercent20)
{
    // Spaces become %20 and not "+", since "+" stands for itself in a mailto link; a real plus
    // sign is written %2B. Encoding goes byte by byte, so the two UTF-8 bytes of the accented
    // letter give %C3%A9.
    const struct {
        const char* Text;
        const char* Expected;
    } CASES[] = {
        {"", ""},
        {"Hello world", "Hello%20world"},
        {"  two  ", "%20%20two%20%20"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"Player id: 42?", "Player%20id%3A%2042%3F"},
        {"safe-._~", "safe-._~"},
        {"line\nbreak", "line%0Abreak"},
        {"caf\xC3\xA9", "caf%C3%A9"},
    };
    for (const auto& entry : CASES)
        EXPECT_EQ(EmailHelper::EscapeText(entry.Text), entry.Expected) << entry.Text;
}

class SendEmailTest : public KitTest::KitUtilFixture {};

TEST_F(SendEmailTest, OpensTheMailtoLinkWithTheTrimmedAddressAndEscapedTexts)
{
    EXPECT_TRUE(EmailHelper::SendEmail(" support@example.com ", "Data request", "Player id: 42"));
    // The spaces around the address are gone, while the separators "?", "&" and "=" of the link
    // itself stay unescaped.
    EXPECT_EQ(Os.OpenedUrls(), (std::vector<std::string>{
                                   "mailto:support@example.com?subject=Data%20request&body=Player%20id%3A%2042"}));
}

TEST_F(SendEmailTest, AnInvalidAddressOpensNothing)
{
    EXPECT_FALSE(EmailHelper::SendEmail("support@", "Subject", "Body"));
    EXPECT_TRUE(Os.OpenedUrls().empty());
}

TEST_F(SendEmailTest, ALinkTheHandlerRefusesIsReportedAsNotSent)
{
    Os.SetOpenUrlAccepts(false);
    EXPECT_FALSE(EmailHelper::SendEmail("support@example.com", "Subject", "Body"));
    // One recorded link shows that the OS was asked and refused, unlike the invalid address, which
    // never gets that far.
    EXPECT_EQ(Os.OpenedUrls().size(), 1u);
}

} // namespace
