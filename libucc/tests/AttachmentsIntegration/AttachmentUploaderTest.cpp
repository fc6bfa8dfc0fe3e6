// The attachment uploaders against devservice's file storage over TLS: previews before files, one
// transfer at a time with the Bearer, stored URLs taken over without a request, the first failure
// committing the message as failed, and body bytes reported as content bytes.
#include "ZAZ/UI/Attachments/QBAttachmentUploader.h"
#include "TransferFixture.h"

#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/TransactionAction.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TransferTest::pattern;
using TransferTest::readFile;
using ZAZ::UI::AttachmentItem;
using ZAZ::UI::QBAttachmentUploader;
using Attachment = ZAZ::UI::SendMessageRequest::Attachment;

// A chat without a list, on the test's client.
struct WiredChat : ZAZ::UI::AChat {
    explicit WiredChat(ZAZ::UI::NetClient* nc) : AChat(ZAZ::UserChatID{})
    {
        m_netClient = RefObj::Ptr<ZAZ::UI::NetClient>(nc);
    }
};

class AttachmentUpload : public TransferTest::TransferFixture {
protected:
    void TearDown() override
    {
        w.ui.run([&] {
            uploader = nullptr;
            action = nullptr;
            message = nullptr;
            chat = nullptr;
        });
        TransferFixture::TearDown();
    }
    // Starts an uploader for a new pending message; answers once it committed.
    bool upload(const std::vector<Attachment>& attachments)
    {
        w.ui.run([&] {
            chat = makeChat();
            message = makeRef<ZAZ::UI::AMessage>(uint64_t{0xFFFFFFFF80000001ull});
            action = makeRef<ZAZ::UI::TransactionAction>(chat.get(), message.get(), true);
            uploader = makeRef<QBAttachmentUploader>(nc, action.get());
            nc->addUploader(uploader.get());
            uploader->start(attachments);
        });
        const bool ended = waitUI([&] { return !uploader->running(); });
        w.ui.run([] {}); // the committing step has returned
        return ended;
    }
    RefObj::Ptr<ZAZ::UI::AChat> makeChat();

    RefObj::Ptr<ZAZ::UI::AChat> chat;
    ZAZ::UI::AMessage::Ptr message;
    RefObj::Ptr<ZAZ::UI::TransactionAction> action;
    QBAttachmentUploader::Ptr uploader;
};

RefObj::Ptr<ZAZ::UI::AChat> AttachmentUpload::makeChat()
{
    return makeRef<WiredChat>(nc);
}

TEST_F(AttachmentUpload, TwoFilesOneWithPreviewMakeThreePostsInOrder)
{
    TestSupport::LogCapture logged;
    const std::string a = pattern(90 * 1024, 1), preview = pattern(3000, 2), b = pattern(40 * 1024 + 1, 3);
    Attachment first;
    first.path = file("a.bin", a);
    first.name = "a.bin";
    first.kind = 2;
    first.width = 640;
    first.height = 480;
    first.previewPath = file("a-preview.png", preview);
    first.previewWidth = 64;
    first.previewHeight = 48;
    Attachment second;
    second.path = file("b.bin", b);
    second.name = "b \"quoted\".bin";
    second.kind = 1;
    ASSERT_TRUE(upload({first, second}));

    auto log = requests();
    ASSERT_EQ(log.size(), 3u);
    for (const auto& r : log) {
        EXPECT_EQ(r.method + " " + r.target, "POST /v1/files");
        EXPECT_TRUE(r.authorization);
    }
    const auto& items = uploader->part().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].status, AttachmentItem::Ready);
    EXPECT_EQ(items[1].status, AttachmentItem::Ready);
    EXPECT_EQ(items[0].size, a.size());
    EXPECT_EQ(items[0].previewSize, preview.size());
    EXPECT_EQ(items[0].width, 640u);
    EXPECT_EQ(items[0].previewWidth, 64u);
    EXPECT_EQ(items[1].name, "b \"quoted\".bin");
    // Preview, then file, then the second file: the stored blobs in that order.
    for (auto [sid, content] :
         {std::pair{items[0].previewSid, &preview}, std::pair{items[0].sid, &a}, std::pair{items[1].sid, &b}}) {
        ASSERT_FALSE(sid.empty());
        auto blob = s_storage->blobPath(sid);
        ASSERT_TRUE(blob);
        EXPECT_EQ(readFile(*blob), *content);
    }
    EXPECT_EQ(items[0].publishURI.rfind("https://", 0), 0u);
    const auto& tracked = uploader->items();
    EXPECT_EQ(tracked[0].fileBytesSent, a.size());
    EXPECT_EQ(tracked[0].previewBytesSent, preview.size());
    EXPECT_EQ(tracked[0].total, a.size() + preview.size());
    EXPECT_EQ(uploader->total(), a.size() + preview.size() + b.size());
    EXPECT_GT(client->uploadProgress.load(), 0);
    EXPECT_EQ(client->uploadsFinished.load(), 1);
    EXPECT_EQ(client->count("io on"), 1u);
    EXPECT_EQ(client->count("io off"), 1u);
    // The message keeps where the sender's copies are.
    const auto* data = ZAZ::UI::UploaderAppData::of(*message);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->paths.size(), 2u);
    EXPECT_EQ(data->paths[0], std::make_pair(first.path, first.previewPath));
    EXPECT_EQ(data->paths[1], std::make_pair(second.path, std::string()));
    EXPECT_EQ(logged.lines().find(config.third), std::string::npos) << "the Bearer is never logged";
    // The display text names the files; the committed meta carries the stored files' SIDs.
    EXPECT_EQ(message->altText, "a.bin, b \"quoted\".bin");
    for (const std::string& sid : {items[0].previewSid, items[0].sid, items[1].sid})
        EXPECT_NE(message->meta.find("\"" + sid + "\""), std::string::npos) << message->meta;
    EXPECT_TRUE(action->committed());
}

TEST_F(AttachmentUpload, FailedFileTellsOnceAndCommitsTheRestAsFailed)
{
    TestSupport::LogCapture log;
    std::vector<Attachment> list(3);
    list[0].path = "https://files.test/stored";
    list[0].name = "stored";
    list[0].size = 10;
    list[1].path = file("b.bin", pattern(6000, 5));
    list[1].name = "b";
    list[2].path = file("c.bin", pattern(7000, 6));
    list[2].name = "c";
    s_storage->failNext(500, 1);
    ASSERT_TRUE(upload(list));
    const auto& items = uploader->part().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].status, AttachmentItem::Ready);
    EXPECT_EQ(items[1].status, AttachmentItem::Failed);
    EXPECT_EQ(items[2].status, AttachmentItem::Failed);
    EXPECT_EQ(client->uploadFailures.load(), 1);
    EXPECT_EQ(client->count("upload failed 3 500"), 1u);
    EXPECT_EQ(client->uploadsFinished.load(), 1);
    EXPECT_EQ(requests().size(), 1u) << "no transfer after the first failure";
    EXPECT_EQ(client->count("io off"), 1u);
}

TEST_F(AttachmentUpload, AnUnusableReplyIsLoggedWithItsDataAndTheLinkMasked)
{
    TestSupport::LogCapture log;
    std::vector<Attachment> list(1);
    list[0].path = file("a.bin", pattern(3000, 4));
    list[0].name = "a";
    s_storage->setNextUploadReply(DevService::Storage::Module::UploadReply::WithoutFileSid);
    ASSERT_TRUE(upload(list));
    EXPECT_EQ(uploader->part().items[0].status, AttachmentItem::Failed);
    size_t lines = 0;
    for (const auto& r : log.records()) {
        if (r.text.find("ZAZ::UI::QBAttachmentUploader[") != 0 || r.text.find("] fail ") == std::string::npos) continue;
        ++lines;
        EXPECT_EQ(r.level, Log::FLT);
        EXPECT_NE(r.text.find("] fail 3, 0: File SID not found in server response. Data: [{\"publish_uri\":\"********\"}]"),
                  std::string::npos)
            << r.text;
    }
    EXPECT_EQ(lines, 1u) << log.lines();
    EXPECT_EQ(log.countContaining("\"publish_uri\":\"http"), 0u) << "the public link opens the file: never logged";
}

TEST_F(AttachmentUpload, StoredURLsAreTakenOverWithoutARequest)
{
    std::vector<Attachment> list(2);
    list[0].path = "https://files.test/a";
    list[0].name = "a";
    list[0].size = 1234;
    list[0].previewPath = "https://files.test/a.png";
    list[0].previewSize = 55;
    list[1].path = "HTTP://files.test/b";
    list[1].name = "b";
    list[1].size = 9;
    ASSERT_TRUE(upload(list));
    EXPECT_TRUE(requests().empty());
    const auto& items = uploader->part().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].status, AttachmentItem::Ready);
    EXPECT_EQ(items[0].sid, "");
    EXPECT_EQ(items[0].publishURI, "https://files.test/a");
    EXPECT_EQ(items[0].previewSid, "");
    EXPECT_EQ(items[0].previewPublishURI, "https://files.test/a.png");
    EXPECT_EQ(items[0].size, 1234u);
    EXPECT_EQ(items[1].publishURI, "HTTP://files.test/b");
    EXPECT_EQ(uploader->items()[0].fileBytesSent, 1234u);
    EXPECT_EQ(uploader->items()[0].previewBytesSent, 55u);
    EXPECT_EQ(client->uploadsFinished.load(), 1);
}

TEST_F(AttachmentUpload, TheAttachmentPartNamesTheDeviceOfTheConnectionSettings)
{
    w.ui.run([&] {
        // Nothing answers there: only the settings matter.
        ZAZ::ClientConnectInfo settings = ClientTest::chatLogin("ws://127.0.0.1:9/chat/ws", "dev", "token");
        settings.deviceId = "desk-7";
        client->connect(settings, false);
    });
    std::vector<Attachment> list(1);
    list[0].path = "https://files.test/a";
    list[0].name = "a";
    list[0].size = 3;
    ASSERT_TRUE(upload(list));
    EXPECT_EQ(uploader->part().device, "desk-7");
    EXPECT_NE(message->meta.find(R"("device":"desk-7")"), std::string::npos) << message->meta;
}

TEST_F(AttachmentUpload, UnreadableFileFailsTheMessage)
{
    TestSupport::LogCapture log;
    std::vector<Attachment> list(1);
    list[0].path = work + "/missing.bin";
    list[0].name = "missing";
    ASSERT_TRUE(upload(list));
    EXPECT_TRUE(log.has("ZAZ::UI:: fail get size for file [" + list[0].path + "]")) << log.lines();
    EXPECT_EQ(uploader->part().items[0].status, AttachmentItem::Failed);
    EXPECT_EQ(client->uploadFailures.load(), 1);
    EXPECT_TRUE(requests().empty());
}

TEST(QBUploaderProgress, BodyBytesBecomeContentBytes)
{
    struct Case {
        uint64_t sent, expected;
        int64_t body;
        uint64_t reported;
    } cases[] = {
        {100, 1000, 1300, 0},   {300, 1000, 1300, 0},     {301, 1000, 1300, 1},
        {800, 1000, 1300, 500}, {1300, 1000, 1300, 1000}, {1400, 1000, 1300, 1000},
        {50, 1000, 900, 50},    {0, 0, 200, 0},           {10, 0, 200, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QBAttachmentUploader::QBUploader::contentBytes(c.sent, c.expected, c.body), c.reported)
            << c.sent << "/" << c.expected << "/" << c.body;
}

} // namespace
