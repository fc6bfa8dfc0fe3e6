// A message made from a received protocol message, its copy, its sync with a newer version (the
// version that only finishes an upload is no edit), its reactions and its fill of an outgoing
// protocol message.
#include "TestSupport/LogCapture.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Chats/ChatAction.h"
#include "ZAZ/UI/Chats/MessageInfo.h"

#include <gtest/gtest.h>

namespace {

using ZAZ::UI::AMessage;
using ZAZ::UI::MessageInfo;

constexpr uint64_t kTS = (uint64_t(1700000000) << 32) | 3;

RefObj::Ptr<ZAZ::ChatMessage> protocolMessage()
{
    auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
    m->senderId = 7;
    m->timeStamp = kTS;
    m->text = "hello";
    m->textTwo = "alt";
    m->textThree = R"({"type":"quote","sentTS":1})";
    m->textFour = R"({"type":"call_state","state":"JOINED"})";
    m->appMeta = R"({"urls":[]})";
    m->peerTextTwo = "Bob";
    m->textFive = "DELIVERED:ok";
    m->textSix = "second";
    m->firstList = {{5, 0x1F600}};
    ZAZ::ChatMessage::Record16 mention{};
    mention[0] = 9;
    m->thirdList = {mention};
    return m;
}

RefObj::Ptr<AMessage> make(const ZAZ::ChatMessage& m)
{
    MessageInfo info(nullptr, AMessage::Message, 0, m.timeStamp);
    info.message = &m;
    return RefObj::Ptr<AMessage>::adopt(new AMessage(info));
}

TEST(Message, ReceivedMessageTakesEveryText)
{
    auto pm = protocolMessage();
    auto m = make(*pm);
    EXPECT_EQ(m->sentTS, kTS);
    EXPECT_EQ(m->editTS, kTS);
    EXPECT_EQ(m->sender, 7u);
    EXPECT_EQ(m->text, "hello");
    EXPECT_EQ(m->altText, "alt");
    EXPECT_EQ(m->metaType, 3u);
    EXPECT_EQ(m->userData, pm->textFour);
    EXPECT_EQ(m->appMeta, pm->appMeta);
    EXPECT_EQ(m->peerName, "Bob");
    EXPECT_EQ(m->deliveryStatus, "DELIVERED:ok");
    ASSERT_EQ(m->emojis.size(), 1u);
    EXPECT_EQ(m->emojis[0], (std::pair<uint64_t, uint32_t>(5, 0x1F600)));
    ASSERT_EQ(m->mentions.size(), 1u);
    EXPECT_FALSE(m->isOwn());
    EXPECT_FALSE(m->isPending());

    pm->senderMarked = true;
    pm->own = true;
    pm->hasPeer = true;
    pm->peerValue = 11;
    pm->peerTextOne = "guest-11";
    auto g = make(*pm);
    EXPECT_EQ(g->guestSender, 7u);
    EXPECT_EQ(g->sender, 0u);
    EXPECT_EQ(g->guestPeer, 11u);
    EXPECT_EQ(g->flags & 0xF, AMessage::Own | AMessage::HasPeer | AMessage::GuestSender | AMessage::GuestPeer);
}

TEST(Message, CloneIsDetached)
{
    auto pm = protocolMessage();
    auto m = make(*pm);
    m->lrmCount = 2;
    RefObj::Ptr<AMessage> c = RefObj::Ptr<AMessage>::adopt(m->clone());
    EXPECT_NE(c->serial, m->serial);
    EXPECT_EQ(c->sentTS, m->sentTS);
    EXPECT_EQ(c->text, m->text);
    EXPECT_EQ(c->meta, m->meta);
    EXPECT_EQ(c->mentions, m->mentions);
    EXPECT_EQ(c->lrmCount, 0u);
    EXPECT_TRUE(c->userData.empty());
    EXPECT_TRUE(c->appMeta.empty());
    EXPECT_TRUE(c->emojis.empty());
    EXPECT_EQ(c->prev, nullptr);
}

TEST(Message, SyncTakesTheNewerVersion)
{
    TestSupport::LogCapture log;
    auto pm = protocolMessage();
    auto m = make(*pm);
    auto newer = protocolMessage();
    newer->secondTimeStamp = kTS + (uint64_t(10) << 32);
    newer->text = "hello, edited";
    newer->textFour.clear(); // an empty user data keeps the message's
    newer->firstList = {{5, 0x1F44D}};
    MessageInfo info(nullptr, AMessage::Message, 0, kTS);
    info.message = newer.get();
    EXPECT_TRUE(m->sync(info));
    EXPECT_EQ(m->text, "hello, edited");
    EXPECT_EQ(m->editTS, newer->secondTimeStamp);
    EXPECT_EQ(m->userData, pm->textFour);
    EXPECT_EQ(m->emojis[0].second, 0x1F44Du) << "a changed reaction code";
    EXPECT_FALSE(m->sync(info)) << "nothing new";

    auto other = protocolMessage();
    other->senderId = 8;
    other->text = "forged";
    info.message = other.get();
    EXPECT_FALSE(m->sync(info)) << "another sender";
    EXPECT_EQ(m->text, "hello, edited");
}

// A received attachment message with one picture in the given upload status.
RefObj::Ptr<ZAZ::ChatMessage> attachmentVersion(uint32_t status, const std::string& caption, uint32_t editSeconds)
{
    ZAZ::UI::AttachmentMessage part;
    part.atype = 2;
    ZAZ::UI::AttachmentItem item;
    item.name = "photo.png";
    item.size = 3000;
    item.status = status;
    if (status == ZAZ::UI::AttachmentItem::Ready) item.sid = "sid-1";
    part.items.push_back(item);
    AMessage empty(kTS);
    auto m = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage);
    m->senderId = 7;
    m->timeStamp = kTS;
    m->secondTimeStamp = editSeconds ? kTS + (uint64_t(editSeconds) << 32) : 0;
    m->text = caption;
    part.toMeta(m->textThree, empty);
    return m;
}

TEST(Message, OnlyAVersionThatChangesTheWordsOrNotTheUploadOutcomeIsAnEdit)
{
    using Item = ZAZ::UI::AttachmentItem;
    const struct {
        const char* name;
        uint32_t from, to;
        const char* caption; // of the newer version
        bool edited;
    } cases[] = {
        {"the upload finished", Item::Pending, Item::Ready, "look", false},
        {"the upload failed", Item::Pending, Item::Failed, "look", false},
        {"finished after the stored fallback", Item::Failed, Item::Ready, "look", false},
        {"finished with a caption changed meanwhile", Item::Pending, Item::Ready, "look again", true},
        {"the caption changed", Item::Ready, Item::Ready, "look again", true},
        {"a new version of the same words", Item::Ready, Item::Ready, "look", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make(*attachmentVersion(c.from, "look", 0));
        ASSERT_EQ(m->metaType, uint32_t(ZAZ::UI::AttachmentMessage::MetaType));
        EXPECT_FALSE(m->isEdited());
        auto newer = attachmentVersion(c.to, c.caption, 5);
        MessageInfo info(nullptr, AMessage::Message, 0, kTS);
        info.message = newer.get();
        EXPECT_TRUE(m->sync(info));
        EXPECT_EQ(m->isEdited(), c.edited);
        if (c.edited) continue;
        // A later version with other words is a person's edit.
        auto later = attachmentVersion(c.to, "look, later", 9);
        info.message = later.get();
        EXPECT_TRUE(m->sync(info));
        EXPECT_TRUE(m->isEdited());
    }
}

class NoopAction : public ZAZ::UI::ChatAction {
public:
    NoopAction() : ChatAction(nullptr, "NoopAction") {}
    void exec(ZAZ::BaseChat&) override {}
};

TEST(Message, SyncWithAnActionTakesOnlyStatusAndReactions)
{
    TestSupport::LogCapture log;
    auto m = make(*protocolMessage());
    NoopAction action;
    m->action = &action;
    auto newer = protocolMessage();
    newer->text = "changed";
    newer->textFive = "READ:ok";
    MessageInfo info(nullptr, AMessage::Message, 0, kTS);
    info.message = newer.get();
    EXPECT_TRUE(m->sync(info));
    EXPECT_EQ(m->deliveryStatus, "READ:ok");
    EXPECT_EQ(m->text, "hello");
    m->action = nullptr;
}

TEST(Message, ReactionsOnePerUser)
{
    AMessage m(kTS);
    EXPECT_TRUE(m.setEmoji(1, 0x1F600));
    EXPECT_FALSE(m.setEmoji(1, 0x1F600));
    EXPECT_TRUE(m.setEmoji(1, 0x1F601));
    EXPECT_TRUE(m.setEmoji(2, 0x1F600));
    EXPECT_EQ(m.emojis.size(), 2u);
    EXPECT_TRUE(m.setEmoji(1, 0));
    EXPECT_FALSE(m.setEmoji(1, 0));
    ASSERT_EQ(m.emojis.size(), 1u);
    EXPECT_EQ(m.emojis[0].first, 2u);
}

// A delivery status replaces the texts that differ and moves the version stamp up to its own;
// the same texts again change nothing, and an older stamp never moves it back.
TEST(Message, DeliveryStatusTakesItsTextsAndItsStamp)
{
    auto m = make(*protocolMessage());
    struct Case {
        uint64_t ts;
        const char* status;
        const char* text;
        bool changed;
        uint64_t editTS;
    } cases[] = {
        {kTS + 5, "DELIVERED:ok", "second", false, kTS},
        {kTS + 5, "READ:ok", "second", true, kTS + 5},
        {kTS + 2, "READ:ok", "third", true, kTS + 5},
        {kTS + 9, "READ:ok", "third", false, kTS + 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m->applyDeliveryStatus(c.ts, c.status, c.text), c.changed) << c.status << " " << c.text;
        EXPECT_EQ(m->deliveryStatus, c.status);
        EXPECT_EQ(m->deliveryText, c.text);
        EXPECT_EQ(m->editTS, c.editTS) << c.status << " " << c.text;
    }
}

TEST(Message, OutgoingFillCarriesTheStampOnlyWhenApproved)
{
    auto m = make(*protocolMessage());
    ZAZ::ChatMessage out;
    m->toChatMessage(out);
    EXPECT_EQ(out.timeStamp, kTS);
    EXPECT_EQ(out.text, "hello");
    EXPECT_EQ(out.textTwo, "alt");
    EXPECT_EQ(out.textThree, m->meta);
    EXPECT_EQ(out.peerTextTwo, "Bob");
    EXPECT_EQ(out.thirdList.size(), 1u);
    m->sentTS = AMessage::PendingHigh | 5;
    ZAZ::ChatMessage pending;
    m->toChatMessage(pending);
    EXPECT_EQ(pending.timeStamp, 0u);
}

TEST(Message, LiveCountFollowsTheMessages)
{
    const uint32_t before = AMessage::liveCount();
    {
        auto m = make(*protocolMessage());
        EXPECT_EQ(AMessage::liveCount(), before + 1);
    }
    EXPECT_EQ(AMessage::liveCount(), before);
}

} // namespace
