// Send requests as the UI fills them: local files and stored files, names from either kind of path,
// mentions of any length, quotes, forwards.
#include "TestSupport/LogCapture.h"
#include "TKD/Handle.h"
#include "UxTestSupport/NativeText.h"
#include "ZAZ/DummyChat.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"
#include "ZAZ/UxSend.h"
#include "ZAZ/UxMessage.h"
#include "tkd_api.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ZAZ::UI::SendMessageRequest;

using UxTest::Native;

struct Request {
    Request() : handle(tkd_zaz_smr_create()) {}
    ~Request() { tkd_zaz_smr_destroy(TKD::handleOf<tkd_zaz_smr>(handle)); }
    SendMessageRequest* operator->() const { return static_cast<SendMessageRequest*>(handle); }
    void* handle;
};

TEST(SendRequest, LocalFilesAreImagesOnlyWithBothSizes)
{
    struct Case {
        const char* path;
        uint32_t width, height;
        const char* name;
        uint32_t kind, keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"/home/u/pics/cat.png", 800, 600, "cat.png", 2, 800, 600},
        {"/home/u/pics/cat.png", 0, 600, "cat.png", 1, 0, 0},
        {"/home/u/pics/cat.png", 800, 0, "cat.png", 1, 0, 0},
        {"C:\\Users\\u\\report.pdf", 0, 0, "report.pdf", 1, 0, 0},
        {"mixed/dir\\file.txt", 0, 0, "file.txt", 1, 0, 0},
        {"bare", 0, 0, "bare", 1, 0, 0},
    };
    for (const Case& c : cases) {
        Request r;
        Native path(c.path), preview("/tmp/p.png");
        tkd_zaz_smr_addAttachment(TKD::handleOf<tkd_zaz_smr>(r.handle), path.s.handle, c.width, c.height,
                                  preview.s.handle, 64, 48);
        ASSERT_EQ(r->attachments.size(), 1u) << c.path;
        const SendMessageRequest::Attachment& a = r->attachments[0];
        EXPECT_EQ(a.path, c.path);
        EXPECT_EQ(a.name, c.name) << c.path;
        EXPECT_EQ(a.kind, c.kind) << c.path << " " << c.width << "x" << c.height;
        EXPECT_EQ(a.width, c.keptWidth);
        EXPECT_EQ(a.height, c.keptHeight);
        EXPECT_EQ(a.previewPath, "/tmp/p.png");
        EXPECT_EQ(a.previewWidth, 64u);
        EXPECT_EQ(a.previewHeight, 48u);
        EXPECT_TRUE(r->attachmentFlag) << "a request of the UI is an attachment transaction";
    }
}

TEST(SendRequest, StoredFilesKeepSizesAboveFourGigabytes)
{
    Request r;
    Native url("https://files.example/abc"), name("movie.mkv");
    tkd_zaz_smr_addExternalFile(TKD::handleOf<tkd_zaz_smr>(r.handle), url.s.handle, name.s.handle, 5'000'000'000ull, 0,
                                0, 0);
    tkd_zaz_smr_addExternalFile(TKD::handleOf<tkd_zaz_smr>(r.handle), url.s.handle, name.s.handle, 10, 1, 20, 30);
    ASSERT_EQ(r->attachments.size(), 2u);
    EXPECT_EQ(r->attachments[0].size, 5'000'000'000ll);
    EXPECT_EQ(r->attachments[0].kind, 1u);
    EXPECT_EQ(r->attachments[0].name, "movie.mkv");
    EXPECT_TRUE(r->attachments[0].previewPath.empty());
    EXPECT_EQ(r->attachments[1].kind, 2u);
    EXPECT_EQ(r->attachments[1].width, 20u);
    EXPECT_EQ(r->attachments[1].height, 30u);
}

TEST(SendRequest, MentionsKeepTheirWholeLength)
{
    Request r;
    tkd_zaz_smr_addMention(TKD::handleOf<tkd_zaz_smr>(r.handle), 0x1122334455667788ull, 7, 70000);
    ASSERT_EQ(r->mentions.size(), 1u);
    EXPECT_EQ(ZAZ::UxMessage::mentionUser(r->mentions[0]), 0x1122334455667788ull);
    EXPECT_EQ(ZAZ::UxMessage::mentionPosition(r->mentions[0]), 7u);
    EXPECT_EQ(ZAZ::UxMessage::mentionLength(r->mentions[0]), 70000u);
    EXPECT_EQ(r->mentions[0][12], 0x70);
    EXPECT_EQ(r->mentions[0][14], 0x01) << "little-endian 32-bit length at 12";
}

TEST(SendRequest, TextsAreExchangedAndQuotesNeedAMessage)
{
    TestSupport::LogCapture log;
    Request r;
    Native text("hello"), quote("quoted words"), meta("{\"poll\":1}");
    tkd_zaz_smr_swapText(TKD::handleOf<tkd_zaz_smr>(r.handle), text.s.handle);
    EXPECT_EQ(r->text, "hello");
    EXPECT_EQ(text.value(), "") << "the caller's string holds the former text";
    tkd_zaz_smr_setAppMeta(TKD::handleOf<tkd_zaz_smr>(r.handle), meta.s.handle);
    EXPECT_EQ(r->appMeta, "{\"poll\":1}");
    tkd_zaz_smr_setQuoted(TKD::handleOf<tkd_zaz_smr>(r.handle), nullptr, quote.s.handle);
    EXPECT_EQ(r->quoted, nullptr);
    EXPECT_EQ(quote.value(), "quoted words");
    EXPECT_EQ(log.count("Try quote NULL message"), 1u);
    auto* m = new ZAZ::UxMessage(5);
    tkd_zaz_smr_setQuoted(TKD::handleOf<tkd_zaz_smr>(r.handle), TKD::handleOf<tkd_zaz_msg>(m), quote.s.handle);
    EXPECT_EQ(r->quoted.get(), m);
    EXPECT_EQ(r->quoteText, "quoted words");
    EXPECT_EQ(tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(m)), 1u) << "the request keeps its reference";
    tkd_zaz_smr_destroy(nullptr);
}

TEST(SendRequest, AForwardCarriesTheIdOfTheChatItComesFrom)
{
    const ZAZ::ChatID source(0x1000000000000042ull, 0x77ull);
    ZAZ::DummyChat chat(ZAZ::UserChatID(source, 100));
    auto* m = new ZAZ::UxMessage(5);
    SendMessageRequest fromChat, unknown;
    ZAZ::UxSend::setForwarded(fromChat, m, &chat);
    ZAZ::UxSend::setForwarded(unknown, m, nullptr);
    EXPECT_EQ(fromChat.forwarded.get(), m);
    EXPECT_EQ(fromChat.forwardedFrom.first, source.first);
    EXPECT_EQ(fromChat.forwardedFrom.second, source.second);
    EXPECT_EQ(unknown.forwarded.get(), m);
    EXPECT_TRUE(unknown.forwardedFrom.isZero());
    fromChat.forwarded.reset(nullptr);
    unknown.forwarded.reset(nullptr);
    EXPECT_EQ(tkd_zaz_msg_release(TKD::handleOf<tkd_zaz_msg>(m)), 0u);
}

} // namespace
