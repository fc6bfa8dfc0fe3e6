// Meta types: the "type" member read whole and with case, and written as text or number.
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "JSON/Writer.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAZ::UI::AMetaMessage;

// Covers both directions of one mapping: typeOf turns JSON text into a number, and writeType puts
// a number back as a "type" member through a JSON::ObjectBuilder. Text that can't be parsed, a
// type of another case and a type nested in another object come out as 0 and not as an exception.
// The last test joins the two by feeding written text back into typeOf.
TEST(AMetaMessage, TypeOfReadsTheWholeTypeWithCase)
{
    struct Case {
        const char* text;
        int32_t type;
    } cases[] = {
        {"", 0},
        {R"({"type":"MRX"})", 1},
        {R"({"type":"attachment","sid":"x"})", 2},
        {R"({"sid":"x","type":"quote"})", 3},
        {R"({"type":"SPCRecording"})", 4},
        {R"({"type":"ConfRecording"})", 5},
        {R"({"type":"Attachment"})", 0},
        {R"({"type":"attachments"})", 0},
        {R"({"type":2})", 0},
        {R"({"sid":"x"})", 0},
        {R"({"nested":{"type":"quote"}})", 0},
        {"not json", 0},
        {R"({"type":"quote")", 0},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        EXPECT_EQ(AMetaMessage::typeOf(c.text), c.type) << c.text;
    }
}

TEST(AMetaMessage, UnknownTypeIsLogged)
{
    TestSupport::LogCapture log;
    EXPECT_EQ(AMetaMessage::typeOf(R"({"type":"Attachment"})"), 0);
    EXPECT_TRUE(log.has("ZAZ::UI unknown meta type [Attachment]")) << log.lines();
}

TEST(AMetaMessage, WriteTypeQuotesTheFirstThreeCodes)
{
    struct Case {
        int32_t type;
        const char* json;
    } cases[] = {
        {1, R"({"type":"MRX"})"},   {2, R"({"type":"attachment"})"},
        {3, R"({"type":"quote"})"}, {4, R"({"type":4})"},
        {5, R"({"type":5})"},       {0, R"({"type":0})"},
        {-3, R"({"type":-3})"},
    };
    for (const Case& c : cases) {
        std::string out = "{";
        JSON::ObjectBuilder o(out);
        AMetaMessage::writeType(c.type, o);
        o.close();
        EXPECT_EQ(out, c.json) << c.type;
        // The way back holds for 1 to 3 alone: 4 is written as a bare number, and typeOf gives 0
        // for a numeric type, as the {"type":2} case above shows.
        if (c.type >= 1 && c.type <= 3) {
            EXPECT_EQ(AMetaMessage::typeOf(out), c.type);
        }
    }
}

} // namespace
