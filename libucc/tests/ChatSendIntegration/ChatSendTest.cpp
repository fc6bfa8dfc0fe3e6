// alice and bob in one process against the local service over TLS: messages sent while the chat is
// closed go out after one launch in creation order and are approved once; a connection lost during
// a send re-sends after the reopen; bob sees alice typing until the notice's deadline or her next
// live message; bob's read mark reaches alice; marks of messages read as they arrive are stored by
// the service and read back by a second client; his reaction goes out silent; attachments go through
// the file storage and the committing transaction.
#include "ChatPairSupport/ChatPairFixture.h"
#include "ZAZ/UI/Chats/AMember.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Chats/SendMessageRequest.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

// Adds the private chat of the two users, held from both sides, to the pair of clients. Bob's side
// is open when a test starts and alice's is closed, so her first open or send has to launch the
// chat.
class ChatSend : public ChatPairFixture {
protected:
    static constexpr uint32_t kWipeFlag = 0x80000;
    static constexpr uint32_t kReadStatus = 25;

    void SetUp() override
    {
        ChatPairFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would run with a server or sessions that never started.
        if (HasFatalFailure()) return;
        // bob's session launches the chat: alice's is left to her model.
        theirs = privateChat(b, bob, alice);
        // Without a launch of its own this call depends on the one bob's session made just before,
        // so the two calls must stay in this order.
        ours = privateChat(a, alice, bob, false);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        b.w.ui.run([&] { theirs->open(false); });
        ASSERT_TRUE(b.until([&] { return theirs->isOpen(); }));
        // Drops the packets of bob's launch and open, so the counts in the tests start at zero.
        chat->clearReceived();
    }
    // The candidates found in alice's ChatMessage packets, in arrival order.
    std::vector<std::string> sentTexts(const std::vector<std::string>& candidates) const
    {
        // Packets are matched by substring, so the candidates must not contain one another. A
        // packet sent twice lists its text twice, and comparing the result with the sent texts
        // checks order and repetition at once.
        std::vector<std::string> out;
        for (auto& r : receivedFrom(kChatMessage, alice.id))
            for (auto& t : candidates)
                if (r.bytes.find(t) != std::string::npos) out.push_back(t);
        return out;
    }
    // The history is exactly the messages sent, each with its own text and a server stamp, in order.
    ::testing::AssertionResult ownMessagesAre(const std::vector<ZAZ::UI::AMessage::Ptr>& mine,
                                              const std::vector<std::string>& sent) const
    {
        const ZAZ::UI::AMessage* m = ours->messages().firstMessage();
        // Steps through the history and the expected list together. The null check in the body
        // runs before m moves on, so a history that is too short ends in a failure message. Both
        // lists must be equally long, as sent is indexed by the size of mine.
        for (size_t i = 0; i < mine.size(); ++i, m = m->next) {
            if (!m) return ::testing::AssertionFailure() << "message " << i << " is missing";
            // Compares addresses: approval must update the very object that sendMessage returned,
            // and a server copy with the same text does not pass.
            if (m != mine[i].get()) return ::testing::AssertionFailure() << "message " << i << " is not the one sent";
            if (m->text != sent[i] || m->isPending())
                return ::testing::AssertionFailure() << "message " << i << " reads [" << m->text << "]";
        }
        if (m) return ::testing::AssertionFailure() << "more messages than sent: [" << m->text << "]";
        return ::testing::AssertionSuccess();
    }
    // The start index is the number of events taken earlier, so states recorded during the first
    // connect do not count.
    static bool seenSince(Session& s, const std::string& event, size_t from)
    {
        const auto events = s.client->events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i] == event) return true;
        return false;
    }
    bool bobHas(const std::vector<std::string>& expected)
    {
        // Waits for the exact list of texts, so a doubled, missing or misplaced message keeps the
        // condition false.
        return b.until([&] { return texts(*theirs) == expected; });
    }

    // The chat with bob as alice's client holds it.
    AChat* ours = nullptr;
    // The same chat as bob's client holds it.
    AChat* theirs = nullptr;
};

} // namespace

TEST_F(ChatSend, MessagesSentWhileClosedGoOutAfterOneLaunchInCreationOrder)
{
    const std::vector<std::string> sent{"first words", "second words", "third words"};
    std::vector<ZAZ::UI::AMessage::Ptr> mine;
    a.w.ui.run([&] {
        ASSERT_FALSE(ours->isOpen());
        // Keeping references holds the messages alive, so the address comparison in ownMessagesAre
        // stays meaningful after approval.
        for (auto& t : sent) mine.emplace_back(ours->sendMessage(t, nullptr, {}));
    });
    ASSERT_TRUE(a.until([&] { return ours->messages().count() >= 3 && pendingCount(*ours) == 0; }));
    // Three sends into a closed chat share one launch instead of asking for one each.
    EXPECT_EQ(countFrom(kChatLaunch, alice.id), 1u);
    EXPECT_EQ(sentTexts(sent), sent);
    a.w.ui.run([&] { EXPECT_TRUE(ownMessagesAre(mine, sent)) << "each approved once"; });
    EXPECT_TRUE(bobHas(sent));
}

TEST_F(ChatSend, SendCutByADroppedConnectionIsSentAgainAfterTheReopenAndApprovedOnce)
{
    // The chat is opened first so that the message itself meets the cut, not the launch.
    a.w.ui.run([&] { ours->open(false); });
    ASSERT_TRUE(a.until([&] { return ours->isOpen(); }));
    // Both this count and the drop have to be set up before the send: the count so that the new
    // "state 0" is found, the drop so that the message cannot slip through.
    const size_t before = a.client->events().size();
    chat->dropOnNext(1);
    std::vector<ZAZ::UI::AMessage::Ptr> mine;
    a.w.ui.run([&] { mine.emplace_back(ours->sendMessage("through the cut", nullptr, {})); });
    ASSERT_TRUE(a.until([&] { return seenSince(a, "state 0", before); }));
    a.w.ui.run([&] {
        // The cut leaves the message in the history as pending. It is what the client sends again
        // once the chat is open after the reconnect.
        EXPECT_EQ(pendingCount(*ours), 1u);
        a.client->forceReconnect();
    });
    // No pending message and a count of exactly 1 together show that it was neither lost nor added
    // a second time.
    ASSERT_TRUE(a.until([&] { return pendingCount(*ours) == 0 && ours->messages().count() == 1; }));
    a.w.ui.run([&] { EXPECT_TRUE(ownMessagesAre(mine, {"through the cut"})); });
    EXPECT_TRUE(bobHas({"through the cut"}));
}

TEST_F(ChatSend, EditDeleteAndWipeReachBob)
{
    const std::vector<std::string> sent{"draft words", "to be deleted", "to be wiped"};
    std::vector<ZAZ::UI::AMessage::Ptr> mine;
    a.w.ui.run([&] {
        for (auto& t : sent) mine.emplace_back(ours->sendMessage(t, nullptr, {}));
    });
    ASSERT_TRUE(bobHas(sent));
    // The messages must be approved before they are changed, because the wipe below names its
    // message by sentTS and the last check compares the stamp of the edited one.
    ASSERT_TRUE(a.until([&] { return pendingCount(*ours) == 0; }));
    a.w.ui.run([&] { EXPECT_TRUE(ownMessagesAre(mine, sent)); });
    // Leaves just the packets of the three operations for the count and the indexes below: 0 is
    // the edit, 1 the delete, 2 the wipe.
    chat->clearReceived();
    const uint64_t edited = mine[0]->sentTS;
    a.w.ui.run([&] {
        ours->editMessage(mine[0].get(), "final words", {});
        ours->deleteMessage(mine[1].get());
        ours->wipeMessage(mine[2]->sentTS);
    });
    ASSERT_TRUE(chat->waitReceived(kChatMessage, 3, kWait));
    const auto out = receivedFrom(kChatMessage, alice.id);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NE(out[0].bytes.find("final words"), std::string::npos) << "the edit";
    EXPECT_EQ(out[2].flags & kWipeFlag, kWipeFlag) << "the wipe";
    EXPECT_EQ(out[2].bytes.find("to be wiped"), std::string::npos) << "a wipe is empty";
    // A deleted message is sent again empty and stays; a wiped one goes.
    ASSERT_TRUE(bobHas({"final words", ""}));
    // The edited message keeps the stamp it was first sent with. A new stamp would mean it was
    // added as another message.
    b.w.ui.run([&] { EXPECT_EQ(theirs->messages().firstMessage()->sentTS, edited) << "edited in place"; });
}

TEST_F(ChatSend, BobsReadMarkReachesAliceAndHisActionEndsWithTheEcho)
{
    a.w.ui.run([&] { ours->sendMessage("read me", nullptr, {}); });
    ASSERT_TRUE(bobHas({"read me"}));
    uint64_t stamp = 0;
    b.w.ui.run([&] {
        // Taken from bob's copy and later compared with the mark alice sees, so both clients must
        // agree on the stamp of the message.
        stamp = theirs->messages().lastMessage()->sentTS;
        theirs->messages().updateMRS(0);
        EXPECT_NE(theirs->firstAction(), nullptr) << "the read mark is under way";
    });
    // The action must be gone before the packets are counted. One read mark means one packet, with
    // no repeat while its echo was awaited.
    ASSERT_TRUE(b.until([&] { return theirs->firstAction() == nullptr; }));
    EXPECT_EQ(countFrom(kReadStatus, bob.id), 1u);
    ASSERT_TRUE(a.until([&] {
        ZAZ::UI::AMember* m = ours->findMember(bob.id);
        return m && m->readStatus.mark == stamp;
    })) << "alice sees bob's mark move";
}

// Each reads the other's messages as they arrive, the next one often before the service echoed the
// mark of the one before; bob's chat was opened by his session, alice's only by her model. Every mark
// reaches the service while the reader's client runs: a second client of the reader reads it back.
TEST_F(ChatSend, MarksOfMessagesReadAsTheyArriveReachTheServiceAndASecondClient)
{
    // Holds references to the fixture's sessions and users, so the two passes below run on the
    // same clients with the roles swapped. The self user is the reader, the peer the writer.
    struct Side {
        Session& writer;
        Session& reader;
        AChat* writes;
        AChat* reads;
        const Demo& self;
        const Demo& peer;
    };
    for (const Side& side : {Side{a, b, ours, theirs, bob, alice}, Side{b, a, theirs, ours, alice, bob}}) {
        SCOPED_TRACE(side.self.login + " reads");
        std::vector<std::string> seen;
        uint64_t newest = 0;
        for (int i = 0; i < 6; ++i) {
            const std::string text = side.peer.login + " " + std::to_string(i);
            side.writer.w.ui.run([&] { side.writes->sendMessage(text, nullptr, {}); });
            // Comparing the text ties the wait to this round's message; the last message of the
            // round before would otherwise satisfy it.
            ASSERT_TRUE(side.reader.until([&] {
                const ZAZ::UI::AMessage* m = side.reads->messages().lastMessage();
                return m && m->text == text && !m->isPending();
            }));
            side.reader.w.ui.run([&] {
                newest = side.reads->messages().lastMessage()->sentTS;
                side.reads->messages().updateMRS(0);
                // The unread count is 0 at once, without waiting for the service to echo the mark.
                EXPECT_EQ(side.reads->messages().calcUnreadMessages(), 0u);
            });
        }
        auto stored = [&] {
            // Looks for the newest mark as 8 bytes at offset 56, in this machine's byte order. The
            // size test comes first, as 56 + 8 = 64 bytes must be there to compare.
            for (auto& r : receivedFrom(kReadStatus, side.self.id))
                if (r.bytes.size() >= 64 && std::memcmp(r.bytes.data() + 56, &newest, 8) == 0) return true;
            return false;
        };
        // Asks for the last mark alone: earlier ones may be skipped on the way, since a later mark
        // covers them.
        EXPECT_TRUE(side.reader.until(stored)) << "the newest mark is sent while the client runs";

        // Logs in as the same user while the first client is still connected, and starts with an
        // empty model, so the mark it shows has to come from the service.
        Session again;
        connect(again, side.self);
        AChat* second = privateChat(again, side.self, side.peer, false);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(again.until([&] { return second->messages().mrs().mark >= newest; }))
            << "the second client reads the mark back";
        // TearDown stops a and b but knows nothing of this session, so it is stopped here.
        again.stop();
    }
}

TEST_F(ChatSend, PeerTypingEndsAtTheDeadlineOrAtTheLiveMessage)
{
    auto bobSeesTyping = [&] {
        ZAZ::UI::AMember* m = theirs->findMember(alice.id);
        return m && m->isTyping();
    };
    a.w.ui.run([&] { ours->startTyping(10); });
    ASSERT_TRUE(b.until(bobSeesTyping));
    // The clients have separate clocks, and bob's decides when he stops seeing the typing. At 9 of
    // the 10 seconds it still shows; 2 more make 11 and end it.
    b.w.advance(9000, 1000);
    b.w.settle();
    b.w.ui.run([&] { EXPECT_TRUE(bobSeesTyping()) << "before the deadline"; });
    b.w.advance(2000, 1000);
    b.w.settle();
    b.w.ui.run([&] { EXPECT_FALSE(bobSeesTyping()) << "past the deadline"; });

    // Her own clock has not been advanced so far. While the first notice still counts as running
    // for her, startTyping would merely renew the deadline and bob would get no new notice.
    a.w.advance(11000, 1000); // alice's first notice has expired too
    a.w.ui.run([&] { ours->startTyping(10); });
    ASSERT_TRUE(b.until(bobSeesTyping));
    // The test does not advance bob's clock after this second notice, so the message has to end
    // the typing, not the deadline.
    a.w.ui.run([&] { ours->sendMessage("done typing", nullptr, {}); });
    ASSERT_TRUE(bobHas({"done typing"}));
    b.w.ui.run([&] { EXPECT_FALSE(bobSeesTyping()) << "the live message ends it"; });
}

TEST_F(ChatSend, BobsReactionGoesOutSilentAndReachesAlicesMessage)
{
    constexpr uint32_t kSilentFlag = 0x80000;
    a.w.ui.run([&] { ours->sendMessage("react to me", nullptr, {}); });
    ASSERT_TRUE(bobHas({"react to me"}));
    // Alice's message must have its approval before the reaction comes back, so that the final
    // check reads a settled message.
    ASSERT_TRUE(a.until([&] { return pendingCount(*ours) == 0; }));
    b.w.ui.run([&] { EXPECT_TRUE(theirs->setMsgEmoji(theirs->messages().lastMessage(), 3)); });
    ASSERT_TRUE(b.until([&] { return theirs->firstAction() == nullptr; })) << "the notice ends once sent";
    ASSERT_TRUE(chat->waitReceived(kNotify, 1, kWait));
    const auto sent = receivedFrom(kNotify, bob.id);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].flags & kSilentFlag, kSilentFlag) << "a reaction is silent";
    EXPECT_NE(sent[0].bytes.find("msg_emoji"), std::string::npos);
    using Emojis = std::vector<std::pair<uint64_t, uint32_t>>;
    // Compares the whole list, so exactly one reaction, bob's with value 3, may be on the message.
    EXPECT_TRUE(a.until([&] { return ours->messages().lastMessage()->emojis == Emojis{{bob.id, 3u}}; }));
}

namespace {

// Adds the file storage to the pair of clients, along with helpers that write the files to send
// and read back what was stored.
class ChatSendFiles : public ChatSend {
protected:
    static constexpr uint32_t kTransaction = 22;

    // Set in the constructor because SetUp reads the flag when it starts the service. Setting it
    // in a test body would come too late.
    ChatSendFiles() { withStorage = true; }

    std::string file(const std::string& name, const std::string& content)
    {
        const std::string path = dir.path + "/" + name;
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the path is handed out.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

TEST_F(ChatSendFiles, TwoFilesOneWithPreviewAreStoredAndReachBobCommitted)
{
    // Different letters and lengths make a swapped or shortened blob show up in the comparison at
    // the end.
    const std::string one(70 * 1024, 'a'), preview(2000, 'p'), two(5000, 'b');
    ZAZ::UI::SendMessageRequest request;
    request.text = "two files";
    ZAZ::UI::SendMessageRequest::Attachment first;
    first.path = file("one.bin", one);
    first.name = "one.bin";
    first.kind = 2;
    // The first file alone has a preview, which makes three uploads for two attachments.
    first.previewPath = file("one-preview.png", preview);
    ZAZ::UI::SendMessageRequest::Attachment second;
    second.path = file("two.bin", two);
    second.name = "two.bin";
    second.kind = 1;
    request.attachments = {first, second};
    a.w.ui.run([&] { ASSERT_NE(ours->sendMessageEx(request), nullptr); });
    ASSERT_TRUE(a.until([&] { return ours->messages().count() == 1 && pendingCount(*ours) == 0; }))
        << "the fallback record approves the message while the uploads run";
    // Declared outside the wait so that the items read by its last, successful pass are still
    // there for the checks below.
    std::vector<ZAZ::UI::AttachmentItem> items;
    ASSERT_TRUE(b.until([&] {
        const ZAZ::UI::AMessage* m = theirs->messages().lastMessage();
        // The history may still be empty on the first passes, so the pointer is checked before it
        // is used.
        if (!m) return false;
        ZAZ::UI::AttachmentMessage part(*m);
        items = part.items;
        return part.status() == ZAZ::UI::AttachmentItem::Ready;
    })) << "bob sees the committed attachments";
    const auto posts = storage->requests();
    ASSERT_EQ(posts.size(), 3u) << "preview, file, file";
    for (const auto& r : posts) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_TRUE(r.authorization);
    }
    ASSERT_EQ(items.size(), 2u);
    // Pairs each SID bob received with the content written for it, the preview included, and so
    // checks that the SIDs are not mixed up between the files.
    for (auto [sid, content] :
         {std::pair{items[0].previewSid, &preview}, std::pair{items[0].sid, &one}, std::pair{items[1].sid, &two}}) {
        ASSERT_FALSE(sid.empty());
        auto blob = storage->blobPath(sid);
        ASSERT_TRUE(blob);
        EXPECT_EQ(readAll(*blob), *content);
    }
    // Counts alice's transaction packets containing the SID of the second file. A commit sent
    // twice would give 2.
    EXPECT_EQ(countFrom(kTransaction, alice.id, items[1].sid), 1u) << "one committing transaction carries the SIDs";
    b.w.ui.run([&] { EXPECT_EQ(theirs->messages().count(), 1u) << "the commit replaced the fallback"; });
}
