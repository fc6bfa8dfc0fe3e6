// The app meta of a message: reading previews and voicemail, writing previews, and the edits that
// replace or drop "urls" while keeping the other members; texts from other users never throw.
#include "ZAZ/UI/Chats/AppMetaMgr.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAZ::UI::AppMetaMgr;

// Drives AppMetaMgr with text in and text out. parse fills kind, previews and voicemail of a fresh
// object, toJSON writes a preview list, and the static mergeUrls and removeUrls rewrite a string
// in place. Text that can't be read ends as kind Nothing with a log line, or, in the two edits, as
// an unchanged string. Written previews are parsed again to show that the escapes undo themselves.
TEST(AppMetaMgr, ReadsKindPreviewsAndVoicemail)
{
    struct Case {
        const char* name;
        const char* text;
        // Voicemail wins over previews: with both, kind is Voicemail and the preview is still
        // listed. An unsupported type such as "poll" doesn't hide its urls, so that text counts as
        // LinkPreviews.
        int32_t kind;
        // Elements of "urls" that aren't objects are skipped one by one: of {u}, 7, "x" and {v},
        // two previews remain.
        size_t previews;
        // The status is matched with case: "ready" gives TranscriptReady, "Ready" gives
        // TranscriptUnknown.
        uint32_t transcript;
    } cases[] = {
        {"empty", "", AppMetaMgr::Nothing, 0, 0},
        {"not JSON", "{\"urls\":[", AppMetaMgr::Nothing, 0, 0},
        {"an array", "[1,2]", AppMetaMgr::Nothing, 0, 0},
        {"previews", R"({"urls":[{"url":"u","title":"t"},7,"x",{"url":"v"}]})", AppMetaMgr::LinkPreviews, 2, 0},
        {"urls not an array", R"({"urls":{"url":"u"}})", AppMetaMgr::Nothing, 0, 0},
        {"voicemail", R"({"type":"voicemail","voicemail":{"id":"7","transcript_status":"ready"}})",
         AppMetaMgr::Voicemail, 0, AppMetaMgr::TranscriptReady},
        {"voicemail with previews", R"({"type":"voicemail","urls":[{"url":"u"}]})", AppMetaMgr::Voicemail, 1, 0},
        {"voicemail status case", R"({"type":"voicemail","voicemail":{"transcript_status":"Ready"}})",
         AppMetaMgr::Voicemail, 0, AppMetaMgr::TranscriptUnknown},
        {"other type keeps previews", R"({"type":"poll","urls":[{"url":"u"}]})", AppMetaMgr::LinkPreviews, 1, 0},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        AppMetaMgr m;
        m.parse(c.text);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        EXPECT_EQ(m.previews.size(), c.previews) << c.name;
        // The pointer is set exactly when kind is Voicemail, even if the text has the type but no
        // "voicemail" object, as in "voicemail with previews".
        EXPECT_EQ(m.voicemail != nullptr, c.kind == AppMetaMgr::Voicemail) << c.name;
        if (m.voicemail) {
            EXPECT_EQ(m.voicemail->transcriptStatus, c.transcript) << c.name;
        }
    }
}

TEST(AppMetaMgr, ReadsEveryVoicemailMember)
{
    AppMetaMgr m;
    m.parse(R"({"type":"voicemail","voicemail":{"id":"v1","url":"https://x/v","duration":42,)"
            R"("transcript_status":"pending","transcript_url":"https://x/t"}})");
    ASSERT_TRUE(m.voicemail);
    EXPECT_EQ(m.voicemail->id, "v1");
    EXPECT_EQ(m.voicemail->url, "https://x/v");
    EXPECT_EQ(m.voicemail->duration, 42u);
    EXPECT_EQ(m.voicemail->transcriptStatus, AppMetaMgr::TranscriptPending);
    EXPECT_EQ(m.voicemail->transcriptUrl, "https://x/t");
}

TEST(AppMetaMgr, LogsUnsupportedTypeAndParseFailure)
{
    TestSupport::LogCapture log;
    AppMetaMgr a;
    a.parse(R"({"type":"poll"})");
    EXPECT_TRUE(log.has("ZAZ:: app meta type [poll] not supported")) << log.lines();
    AppMetaMgr b;
    b.parse("nope");
    // Matched up to the colon, because the wording of the parse error that follows it isn't fixed
    // here.
    EXPECT_EQ(log.lines().find("ZAZ::UI::AppMetaMgr fail parse APP META [nope]: ") != std::string::npos, true)
        << log.lines();
}

TEST(AppMetaMgr, AnotherUsersTextReachesTheLogCutAndEscaped)
{
    // App meta and message meta come from other users: a line break in them forges no log line.
    struct Case {
        const char* text;
        bool appMeta; // else a message meta
        // The doubled backslash is deliberate: a newline byte in the text must show up in the log
        // as two characters, a backslash and an n.
        const char* line;
    } cases[] = {
        {"nope\n[2027-01-01] fake", true, "ZAZ::UI::AppMetaMgr fail parse APP META [nope\\n[2027-01-01] fake]: "},
        {"{\"type\":\"po\\nll\"}", true, "ZAZ:: app meta type [po\\nll] not supported"},
        {"{\"type\":\"x\\r\\ny\"}", false, "ZAZ::UI unknown meta type [x\\r\\ny]"},
        {"bad\x01\nmeta", false, "ZAZ::UI fail parse meta [bad\\x01\\nmeta]: "},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        if (c.appMeta) {
            AppMetaMgr m;
            m.parse(c.text);
            EXPECT_EQ(m.kind, AppMetaMgr::Nothing) << c.text;
        } else {
            EXPECT_EQ(ZAZ::UI::AMetaMessage::typeOf(c.text), 0) << c.text;
        }
        EXPECT_NE(log.lines().find(c.line), std::string::npos) << log.lines();
        for (const std::string& line : log.texts()) EXPECT_EQ(line.find_first_of("\r\n\x01"), std::string::npos) << line;
    }
}

TEST(AppMetaMgr, WritesPreviewsInOrderEscaped)
{
    // An empty list gives an empty string, not {"urls":[]}, so a message without previews gets no
    // app meta from it.
    EXPECT_EQ(AppMetaMgr::toJSON({}), "");
    // The second preview has three empty members; they are written as "" and not left out.
    const std::string text =
        AppMetaMgr::toJSON({{"https://a/", "T \"q\"", "line\nnext", "https://a/i.png"}, {"u2", "", "", ""}});
    EXPECT_EQ(text, R"({"urls":[{"url":"https://a/","title":"T \"q\"","description":"line\nnext",)"
                    R"("img":"https://a/i.png"},{"url":"u2","title":"","description":"","img":""}]})");
    AppMetaMgr back;
    back.parse(text);
    ASSERT_EQ(back.previews.size(), 2u);
    EXPECT_EQ(back.previews[0], (AppMetaMgr::LinkPreview{"https://a/", "T \"q\"", "line\nnext", "https://a/i.png"}));
}

TEST(AppMetaMgr, MergeAndRemoveKeepOtherMembers)
{
    // The members stand here as url, title, description, img, but the merged texts below have them
    // sorted by name. mergeUrls therefore writes the JSON anew and doesn't splice the update in as
    // text.
    const std::string fresh = R"({"urls":[{"url":"n","title":"N","description":"","img":""}]})";
    struct Case {
        const char* name;
        const char* before;
        std::string update;
        // An update with an empty "urls" array acts like no update: {"k":1} stays as it is and
        // gains no empty "urls".
        const char* merged;
        // Made from before, not from merged. When "urls" was the sole member, removeUrls leaves
        // "{}", while mergeUrls with an empty update turns the same text into "".
        const char* removed;
    } cases[] = {
        {"both empty", "", "", "", ""},
        {"into empty", "", fresh, R"({"urls":[{"description":"","img":"","title":"N","url":"n"}]})", ""},
        {"replaces urls, keeps others", R"({"k":1,"urls":[{"url":"old"}]})", fresh,
         R"({"k":1,"urls":[{"description":"","img":"","title":"N","url":"n"}]})", R"({"k":1})"},
        {"no previews left removes urls", R"({"k":1,"urls":[{"url":"old"}]})", "", R"({"k":1})", R"({"k":1})"},
        {"only urls, none left", R"({"urls":[{"url":"old"}]})", "", "", "{}"},
        {"empty urls array is dropped", R"({"k":1})", R"({"urls":[]})", R"({"k":1})", R"({"k":1})"},
        {"unreadable before stays", "{bad", fresh, "{bad", "{bad"},
        {"unreadable update leaves before", R"({"k":1})", "{bad", R"({"k":1})", R"({"k":1})"},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        std::string merged = c.before;
        AppMetaMgr::mergeUrls(merged, c.update);
        EXPECT_EQ(merged, c.merged) << c.name;
        std::string removed = c.before;
        AppMetaMgr::removeUrls(removed);
        EXPECT_EQ(removed, c.removed) << c.name;
    }
}

} // namespace
