// The fake chat histories: long chains walked through the chat model, callbacks of edits, held-back
// history, searches, poll results and the decoded send, drag and clipboard calls.
#include "../Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKDFake/ChatFake.h"

#include <memory>
#include <string>
#include <vector>

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazMessage;
using TKDFake::Chats::Chain;
using TKDFake::Chats::ChatWorld;
using TKDFake::Chats::MessageFields;

namespace {

// Records what the chat model tells its listeners, in order of arrival. The message pointers are
// kept only to be compared with handles, so they may stay here after a message has left the chain.
struct Heard : TKD::Zaz::ZazChatListenerMixin {
    std::vector<std::pair<tkd_zaz_msg*, uint32_t>> added;
    std::vector<void*> changed;
    std::vector<uint64_t> removed;
    int historyLoads = 0;
    void onNewMessage(ZazChat&, tkd_zaz_msg* m, uint32_t flags) override { added.emplace_back(m, flags); }
    void onMessageChanged(ZazChat&, tkd_zaz_msg* m) override { changed.push_back(m); }
    void onMessageRemoved(ZazChat&, uint64_t id) override { removed.push_back(id); }
    void onHistoryLoaded(ZazChat&) override { ++historyLoads; }
};

MessageFields text(const std::string& t, uint64_t sender = 2)
{
    MessageFields s;
    s.sender = sender;
    s.text = t;
    return s;
}

} // namespace

// Runs the real chat model over a fake native history. Tests change the chain through history, or
// call the native functions directly, and see in heard what the model passed on.
class ChatFake : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
        world = std::make_unique<ChatWorld>();
        list = TKD::Zaz::ZazChatsList::create(*ctx, TKDFake::Handle{&listHandle});
        history = &world->newChat();
        chat = ZazChat::byImpl(*ctx, TKDFake::Handle{history->chat()});
        // Added before any test touches the chain, so heard misses nothing that is announced.
        chat->addListener(&heard);
    }
    // Takes things down in the reverse order of SetUp: the listener goes while the chat still
    // lives, the models go before the world that holds their native side, and the context they
    // were built on goes last.
    void TearDown() override
    {
        chat->delListener(&heard);
        chat.reset();
        list.reset();
        world.reset();
        ctx.reset();
        FakeFixture::TearDown();
    }
    tkd_string* str(const std::string& s) { return fake().newString(s); }

    std::unique_ptr<TKD::UiContext> ctx;
    std::unique_ptr<ChatWorld> world;
    std::shared_ptr<TKD::Zaz::ZazChatsList> list;
    // Refers to a chain made by world and is not owned here, so it must not be used once world is
    // reset.
    Chain* history = nullptr;
    std::shared_ptr<ZazChat> chat;
    Heard heard;
    int listHandle = 0;
};

TEST_F(ChatFake, TenThousandMessagesWalkBothWaysThroughTheMessageModel)
{
    constexpr size_t kCount = 10000;
    history->seed(kCount, [](size_t i) { return text("m " + std::to_string(i), i % 2 ? 2 : 1); });
    ASSERT_EQ(history->size(), kCount);
    // Seeding is silent: the messages count as history that was already there, which lets later
    // tests count announcements without subtracting the seeded ones.
    EXPECT_TRUE(heard.added.empty());

    auto m = std::make_shared<ZazMessage>(*ctx, tkd_zaz_chat_lastMessage(TKDFake::Handle{history->chat()}));
    ASSERT_TRUE(m->load());
    size_t walked = 1;
    uint64_t newer = m->ts;
    EXPECT_EQ(m->text, QStringLiteral("m 9999"));
    // Past the oldest message prev() still returns a model, but one with a null handle. That null
    // handle, not a null pointer, ends the walk; next() behaves the same way at the newest end.
    for (auto p = m->prev(); p->handle(); p = p->prev()) {
        // Times must fall strictly at each step, so a repeated message or a loop in the chain
        // stops the test at once instead of walking on.
        ASSERT_LT(p->ts, newer) << walked;
        newer = p->ts;
        // m trails one step behind p and so rests on the oldest real message when the loop ends,
        // which is where the walk back starts.
        m = p;
        ++walked;
    }
    EXPECT_EQ(walked, kCount);
    EXPECT_EQ(m->text, QStringLiteral("m 0"));
    EXPECT_EQ(m->handle(), history->oldest()->handle());

    // Message 0 is already counted, so walked is also the index expected next: the first next()
    // must read "m 1".
    walked = 1;
    for (auto n = m->next(); n->handle(); n = n->next()) {
        EXPECT_EQ(n->text, QString::fromStdString("m " + std::to_string(walked)));
        ++walked;
    }
    EXPECT_EQ(walked, kCount);
    EXPECT_EQ(tkd_zaz_chat_historySize(TKDFake::Handle{history->chat()}), kCount);
}

TEST_F(ChatFake, ChangesRaiseTheChatListenersCallbacks)
{
    history->seed(3, [](size_t i) { return text("old " + std::to_string(i)); });
    TKDFake::Message* middle = history->at(1);
    ASSERT_NE(middle, nullptr);

    // New messages carry the flags the test gives, at the newest end or inside the chain.
    const uint32_t flags[] = {2, 4, 8, 16};
    for (uint32_t f : flags) history->append(text("flag " + std::to_string(f)), f);
    TKDFake::Message& inside = history->insertBefore(middle, text("inside"), 2);
    // Four appended messages and one inserted; the three seeded ones are not among them.
    ASSERT_EQ(heard.added.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(heard.added[i].second, flags[i]);
    EXPECT_EQ(heard.added[4], std::make_pair(static_cast<tkd_zaz_msg*>(inside.handle()), 2u));
    EXPECT_EQ(tkd_zaz_msg_prev(middle->handle()), inside.handle());
    EXPECT_EQ(tkd_zaz_msg_next(inside.handle()), middle->handle());

    // An edit keeps the native message and its handle, and tells the listeners once. The new text
    // is then read through a fresh model, so the check rests on the native record and not on
    // anything an older model kept.
    history->update(*middle, [](MessageFields& s) {
        s.text = "edited";
        s.flags = 2;
    });
    ASSERT_EQ(heard.changed, std::vector<void*>{middle->handle()});
    ZazMessage reread(*ctx, middle->handle());
    reread.load();
    EXPECT_EQ(reread.text, QStringLiteral("edited"));

    // The time of a message is also the id by which it is reported as removed and looked up, so it
    // is saved before the message leaves the chain.
    const uint64_t ts = middle->info.ts;
    // The chain runs old 0, inside, old 1, old 2 and then the four flagged messages. With old 1
    // gone, old 2 moves to index 2 and becomes the neighbour of "inside".
    history->remove(*middle);
    EXPECT_EQ(heard.removed, std::vector<uint64_t>{ts});
    // The chain closes over the gap; the removed message links nowhere.
    EXPECT_EQ(tkd_zaz_msg_next(inside.handle()), history->at(2)->handle());
    EXPECT_EQ(tkd_zaz_msg_next(middle->handle()), nullptr);
    EXPECT_EQ(tkd_zaz_chat_findMessage(TKDFake::Handle{history->chat()}, ts), nullptr);
}

TEST_F(ChatFake, HeldBackHistoryComesBackOnALoad)
{
    history->seed(500, [](size_t i) { return text(std::to_string(i)); });
    // Hides the 360 oldest of 500 messages, which leaves 360 to 499 in the chain. The oldest of
    // these has no predecessor although more history exists, so a null prev alone does not mean
    // that all is loaded.
    history->holdBack(360);
    EXPECT_EQ(history->size(), 140u);
    EXPECT_EQ(tkd_zaz_msg_prev(history->oldest()->handle()), nullptr);
    EXPECT_EQ(tkd_zaz_chat_isAllHistoryLoaded(TKDFake::Handle{history->chat()}), 0);

    // The model only places the request; nothing arrives until the test plays the native answer
    // with loadOlder(). The request counts as open in between.
    chat->loadHistory(240);
    EXPECT_EQ(history->loadRequests, std::vector<uint32_t>{240});
    EXPECT_EQ(tkd_zaz_chat_isHaveLoadHistoryRequest(TKDFake::Handle{history->chat()}), 1);
    EXPECT_EQ(history->loadOlder(240), 240u);
    EXPECT_EQ(heard.historyLoads, 1);
    // 240 of the 360 hidden messages came back, so 120 are still held and the oldest visible one
    // is number 120.
    EXPECT_EQ(history->specOf(*history->oldest()).text, "120");
    // Asked for 240 again, the chain has only 120 left and returns that number, which completes
    // the history.
    EXPECT_EQ(history->loadOlder(240), 120u);
    EXPECT_EQ(history->size(), 500u);
    EXPECT_EQ(history->specOf(*history->oldest()).text, "0");
    EXPECT_EQ(tkd_zaz_chat_isAllHistoryLoaded(TKDFake::Handle{history->chat()}), 1);
    EXPECT_EQ(tkd_zaz_chat_isHaveLoadHistoryRequest(TKDFake::Handle{history->chat()}), 0);
}

TEST_F(ChatFake, MetaKindsFollowTheTypeAsTheNativeSideReadsIt)
{
    // The kind depends on the type entry alone, whatever other fields stand beside it. A meta
    // without a type, such as a forward, gives 0 just as an empty one does.
    const struct {
        const char* meta;
        uint32_t kind;
    } cases[] = {
        {R"({"type":"MRX","version":2})", 1},
        {R"({"type":"attachment","name":"a"})", 2},
        {R"({"type":"quote","sentTS":1})", 3},
        {R"({"type":"SPCRecording","sid":"s"})", 4},
        {R"({"type":"ConfRecording"})", 5},
        {R"({"forward":{"msg_ts":1}})", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        MessageFields s;
        s.meta = c.meta;
        EXPECT_EQ(history->append(s, 0, false).info.kind, c.kind) << c.meta;
    }
}

TEST_F(ChatFake, SearchesAndResultsAnswerFromTheChain)
{
    // Every tenth message is a poll, so the texts that match sit at 0, 10, 20, 30 and 40; the test
    // delivers two of them by hand.
    history->seed(50, [](size_t i) { return text(i % 10 ? "chat" : "poll " + std::to_string(i)); });
    tkd_zaz_msr* request = tkd_zaz_msr_create(TKDFake::Handle{history->chat()});
    int found = 0, states = 0;
    // The link takes plain function pointers, so its lambdas cannot capture anything. These
    // statics lead them to the counters and are set anew on each run, before the link is
    // installed.
    static int* foundSeen;
    static int* statesSeen;
    foundSeen = &found;
    statesSeen = &states;
    tkd_zaz_MessageSearchRequestLink link{7, [](int32_t context, tkd_zaz_msg*) { *foundSeen += context; },
                                          [](int32_t) { ++*statesSeen; }};
    tkd_zaz_msr_setLink(request, &link);
    tkd_zaz_msr_search(request, str("poll"));
    TKDFake::Chats::Search* search = world->lastSearch();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->texts, std::vector<std::string>{"poll"});
    EXPECT_EQ(tkd_zaz_msr_isLoading(request), 1);

    // The second argument says that more results exist, which is what isCanLoadmore reports
    // afterwards.
    search->deliver({history->at(40), history->at(30)}, true);
    // Each hit adds the context value of the link, so two hits make 2 * 7 = 14. This checks the
    // number of calls and the context passed in one go.
    EXPECT_EQ(found, 14);
    // Over the start of the search and its delivery together, the state callback has run once.
    EXPECT_EQ(states, 1);
    EXPECT_EQ(tkd_zaz_msr_isLoading(request), 0);
    EXPECT_EQ(tkd_zaz_msr_isCanLoadmore(request), 1);

    const uint64_t ts = history->at(30)->info.ts;
    tkd_zaz_sr* result = tkd_zaz_sr_getFromResponse(request, ts);
    // Asking again with the same request and time gives the same result object. It holds until the
    // release below, after which the same question is answered with a new one.
    EXPECT_EQ(tkd_zaz_sr_getFromResponse(request, ts), result);
    EXPECT_EQ(tkd_zaz_sr_foundMessage(result), history->at(30)->handle());
    EXPECT_EQ(tkd_zaz_sr_foundMessageTS(result), ts);
    EXPECT_EQ(tkd_zaz_sr_isReady(result), 0);
    world->results[result].makeReady();
    EXPECT_EQ(tkd_zaz_sr_isReady(result), 1);
    tkd_zaz_sr_release(result);
    EXPECT_NE(tkd_zaz_sr_getFromResponse(request, ts), result);
}

TEST_F(ChatFake, PollResultsCountVotesPerOption)
{
    MessageFields poll;
    poll.appMeta =
        R"({"type":"poll","question":"Lunch?","is_multiple":true,"options":["a","b","c"],"text_provided":false})";
    TKDFake::Message& m = history->append(poll, 0, false);
    // A vote is a bit mask with bit 0 for the first option. User 1 picks a and b, user 2 picks b,
    // and user 3 picks c and then takes it back with an empty mask. That leaves a with 1, b with
    // 2, c with 0, and two voters.
    history->vote(m, 1, 0b011);
    history->vote(m, 2, 0b010);
    history->vote(m, 3, 0b100);
    history->vote(m, 3, 0);
    // Each vote raises a change, the withdrawn one included.
    EXPECT_EQ(heard.changed.size(), 4u);
    const tkd_zaz_PollResults r = tkd_zaz_msg_pollResults(m.handle(), 1);
    EXPECT_EQ(r.votersCount, 2u);
    EXPECT_EQ(r.myVotes, 0b011u);
    EXPECT_EQ(r.data[0], 1u);
    EXPECT_EQ(r.data[1], 2u);
    EXPECT_EQ(r.data[2], 0u);
    EXPECT_EQ(tkd_zaz_msg_isUserVoteInPollMsg(m.handle(), 2), 1);
    EXPECT_EQ(tkd_zaz_msg_isUserVoteInPollMsg(m.handle(), 3), 0);
}

TEST_F(ChatFake, SendsThroughTheChatModelDecodeAndJoinTheChain)
{
    history->seed(2, [](size_t) { return text("before"); });
    auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(*ctx);
    task->text = QStringLiteral("Hi @Bob ü");
    task->appMeta = QStringLiteral(R"({"type":"giphy","giphy":{"id":"tk01"}})");
    // User 7, starting at character 3 and 4 characters long: exactly "@Bob" in "Hi @Bob ü".
    task->mentions.push_back({7, 3, 4});
    chat->sendMessageEx(task);

    ASSERT_EQ(world->sent.size(), 1u);
    const TKDFake::Chats::Sent& s = world->sent[0];
    EXPECT_EQ(s.call, "sendMessageEx");
    EXPECT_EQ(s.chat, history->chat());
    // The text reaches the native side as UTF-8, where the last letter takes two bytes.
    EXPECT_EQ(s.request.text, "Hi @Bob \xC3\xBC");
    EXPECT_EQ(s.request.appMeta, R"({"type":"giphy","giphy":{"id":"tk01"}})");
    ASSERT_EQ(s.request.mentions.size(), 1u);
    EXPECT_EQ(s.request.mentions[0].userId, 7u);
    EXPECT_EQ(s.request.mentions[0].position, 3u);
    EXPECT_EQ(s.request.mentions[0].length, 4u);
    ASSERT_EQ(world->requests.size(), 1u);
    // The model has to destroy the native request it built for the send; the world keeps the entry
    // so that this can still be seen afterwards.
    EXPECT_TRUE(world->requests.begin()->second.destroyed);
    // The sent message is the newest, pending, and the chat model announced it once.
    ASSERT_EQ(history->size(), 3u);
    EXPECT_EQ(s.made, history->newest()->handle());
    // A pending message has all ones in the upper half of its time, which puts it after messages
    // with an ordinary time.
    EXPECT_EQ(history->newest()->info.ts >> 32, 0xFFFFFFFFu);
    ASSERT_EQ(heard.added.size(), 1u);
    EXPECT_EQ(heard.added[0].first, s.made);

    // The edit names the message that the send made, and the fake applies it to the chain entry,
    // so the newest message now carries the new text.
    chat->editMessage(TKDFake::Handle{s.made}, QStringLiteral("Hi again"), {});
    ASSERT_EQ(world->sentOf("editMessage").size(), 1u);
    EXPECT_EQ(world->sentOf("editMessage")[0]->request.text, "Hi again");
    EXPECT_EQ(history->specOf(*history->newest()).text, "Hi again");
    EXPECT_EQ(heard.changed, std::vector<void*>{s.made});
}

TEST_F(ChatFake, DragAndClipboardCallsAreRecorded)
{
    TKDFake::Message& m = history->append(text("file"), 0, false);
    // Four bytes for each pixel of a 3 by 2 image, which is the 24 bytes expected in the record.
    const tkd_stdBuffer buffer = tkd_createBuffer(4 * 3 * 2);
    tkd_setDragImage(buffer.handle, 3, 2);
    tkd_zaz_cli_tryStartDragAttachment(TKDFake::Handle{&listHandle}, m.handle(), 1000001);
    world->clipboardImage = 1;
    EXPECT_EQ(tkd_getImageFromClipBoard(), 1);

    ASSERT_EQ(world->dragImages.size(), 1u);
    EXPECT_EQ(world->dragImages[0].width, 3);
    EXPECT_EQ(world->dragImages[0].height, 2);
    EXPECT_EQ(world->dragImages[0].bytes, 24u);
    ASSERT_EQ(world->dragAttachments.size(), 1u);
    EXPECT_EQ(world->dragAttachments[0].message, m.handle());
    EXPECT_EQ(world->dragAttachments[0].index, 1000001);
    EXPECT_EQ(world->clipboardReads, 1);
}
