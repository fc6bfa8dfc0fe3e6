// The entry's text conversions: arguments that are not UTF-8 become empty ones, and the strict
// UTF-16 conversion gives nothing for a text with an unpaired surrogate.
#include "InstanceArgs.h"
#include "Utf8FromUtf16.h"

#include <gtest/gtest.h>

TEST(ProgramArguments, AnArgumentThatIsNotUtf8BecomesEmpty)
{
    const char* argv[] = {"/opt/t\xFF/tallik", "tallik://chat?id=1", "caf\xC3\xA9", "bad\xC3", "\xFF", nullptr};
    const std::vector<std::string> args = programArguments(5, argv);
    const std::vector<std::string> expected{"/opt/t\xFF/tallik", "tallik://chat?id=1", "caf\xC3\xA9", "", ""};
    EXPECT_EQ(args, expected) << "the program name is kept as it is";
    EXPECT_EQ(commandLineText(args), "tallik://chat?id=1 caf\xC3\xA9  ");
}

TEST(Utf8FromUtf16, StrictConversion)
{
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"Tallik", "Tallik"},
        {u"Gr\u00FC\u00DFe \u20AC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(u"a") + char16_t(0xD83D), ""},
        {std::u16string(1, char16_t(0xDE00)) + u"a", ""},
        {std::u16string(u"x") + char16_t(0xD83D) + u"y", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8FromUtf16(c.in), c.out);
}
