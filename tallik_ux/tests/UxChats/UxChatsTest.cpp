// Chats lists and chats through the exports against the local service: placement, chat creation
// (the placement reaches the UI before the export returns), ids, typing and new messages between
// two users, and paging of recent chats in a later session. Every callback runs on window 1's UI
// thread.
#include "UxClient/UxClientWorld.h"
#include "TKD/Handle.h"

#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/DummyChat.h"
#include "ZAZ/UxChat.h"
#include "ZAZ/UxConfChatsList.h"
#include "ZAZ/UI/Chats/ChatCreateInfo.h"
#include "ZAZ/UxChatsList.h"
#include "TKD/Call/UxCSBridge.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/EngineThread.h"
#include "TKE/UI/UserSession.h"

#include <cstddef>
#include <cstdio>
#include <future>

using namespace UxClientTest;

namespace {

// These link contexts come back as the ctx argument of the list callbacks and end up in
// Seen::context. That is how ofList tells alice's callbacks from bob's, since both lists write to
// the one Recorder, so the two numbers must differ.
constexpr int32_t kAliceList = 1;
constexpr int32_t kBobList = 2;

// Builds the link a test hands to tkd_zaz_chl_setLink. The lambdas capture nothing, because the
// link holds plain function pointers, so ctx is the one clue a callback has to its list. The
// callbacks get it as int32_t although context is passed in as int64_t, so keep contexts within
// the 32-bit range.
tkd_zaz_ChatsListLink listLink(int64_t context)
{
    tkd_zaz_ChatsListLink link{};
    link.context = context;
    auto& c = link.callbacks;
    c.onChatPlaced = [](int32_t ctx, tkd_zaz_chat* chat, int32_t pos, int32_t prev) {
        // Widening pos through int64_t keeps its sign: -1 would be stored as 2^64-1, while prev is
        // cut to 32 bits and -1 would read 0xFFFFFFFF. A chat that moves from position 5 to the
        // top is stored with value 0 and flags 5.
        record("placed", chat, static_cast<uint64_t>(static_cast<int64_t>(pos)), static_cast<uint32_t>(prev), ctx);
    };
    // This callback brings a reference id and no chat pointer, so object stays null and the id
    // goes into value. A test that wants to recognise its chat here must first give it an id with
    // tkd_zaz_chat_setRefId.
    c.onChatChanged = [](int32_t ctx, int32_t ref) { record("changed", nullptr, uint64_t(ref), 0, ctx); };
    c.onChatRemoved = [](int32_t ctx, int32_t ref) { record("removed", nullptr, uint64_t(ref), 0, ctx); };
    c.onBlocked = [](int32_t ctx, int32_t ref) { record("blocked", nullptr, uint64_t(ref), 0, ctx); };
    c.onHistoryLoaded = [](int32_t ctx, int32_t ref, uint32_t n) { record("history", nullptr, uint64_t(ref), n, ctx); };
    c.onMembersChanged = [](int32_t ctx, int32_t ref) { record("members", nullptr, uint64_t(ref), 0, ctx); };
    c.onMyMRSUpdated = [](int32_t ctx, int32_t ref) { record("mrs", nullptr, uint64_t(ref), 0, ctx); };
    // Here object is the message and not the chat. The chat is known by its reference id in value,
    // and flags holds the kUnread, kLive and kNewest bits that the message test checks.
    c.onNewMessage = [](int32_t ctx, int32_t ref, tkd_zaz_msg* m, uint32_t flags) {
        record("new", m, uint64_t(ref), flags, ctx);
    };
    c.onMessageChanged = [](int32_t ctx, int32_t ref, tkd_zaz_msg* m) {
        record("msgChanged", m, uint64_t(ref), 0, ctx);
    };
    // Unlike the neighbouring callbacks, value holds the message id here and the chat's reference
    // id is dropped.
    c.onMessageRemoved = [](int32_t ctx, int32_t, uint64_t id) { record("msgRemoved", nullptr, id, 0, ctx); };
    return link;
}

// The callbacks of one list, in order.
std::vector<Seen> ofList(int32_t context, const std::string& what = "")
{
    // The result is a copy, so callbacks that arrive later do not change it and the indexes a test
    // computes on it stay valid. With the default what, records of every kind with that context
    // are returned.
    std::vector<Seen> out;
    for (const Seen& s : Recorder::get().all())
        if (s.context == context && (what.empty() || s.what == what)) out.push_back(s);
    return out;
}

// The call-session side's unread count, recorded.
class CountingBridge : public ZAZ::UxChat::CallBridge {
public:
    // Keeps the whole sequence of counts instead of the latest one, so a test can tell the value
    // before marking read from the value after it.
    void setUnreadMessages(uint32_t count) override { counts.push_back(count); }
    std::vector<uint32_t> counts;
};

// The main window's user session over the world's client.
class ClientSession : public TKE::UI::UserSession {
public:
    // The session just keeps this pointer, so the client must outlive the session. The tests pass
    // the world's client, which stays until TearDown.
    explicit ClientSession(ZAZ::UI::AClient* client) : m_given(client) {}
    // An empty pointer: the session runs without a subscription list, as it does without a device
    // session list below.
    TKE::UI::SubscriptionList::Ptr createSubscriptionList() override { return {}; }
    // Hands out the client it was given instead of making one, so the chats the session deals with
    // are the same objects that the test reaches through ux().
    ZAZ::UI::AClient* createClient() override { return m_given; }
    TKE::UI::DeviceSessionList::Ptr createDeviceSessionList() override { return {}; }
    // Recording the pointer is all this does, which lets a test check both which chat was asked
    // for and how many times.
    void selectChat(ZAZ::UI::AChat* chat) override { selected.push_back(chat); }

    // The chats the session was asked to show, in order (UI thread).
    std::vector<ZAZ::UI::AChat*> selected;

private:
    ZAZ::UI::AClient* m_given;
};

// The caller owns the peer and must give it to tkd_cpi_destroy. startCall does so as soon as
// tkd_csl_start has returned.
tkd_cpi* callPeer(uint64_t uid)
{
    tkd_cpi* p = tkd_cpi_create();
    tkd_cpi_setUID(p, uid);
    return p;
}

// Fixture in which alice is ready and her chats list is linked before the test body runs. Bob
// joins when a test calls startBob, and a call exists between startCall and endCall. The list
// pointers belong to their clients: once a client is destroyed its list must be fetched again, as
// ALaterSessionPagesItsRecentChats does.
class UxChats : public UxClientWorld {
protected:
    void SetUp() override
    {
        UxClientWorld::SetUp();
        startReadyClient(alice);
        // onUi returns after the job has run, which is why the lambda may capture by reference and
        // aliceList can be checked right after it. The other helpers and tests rely on this as
        // well.
        onUi([&] {
            aliceList = ux().chatsList();
            tkd_zaz_ChatsListLink link = listLink(kAliceList);
            tkd_zaz_chl_setLink(TKD::handleOf<tkd_zaz_chl>(aliceList), &link);
        });
        ASSERT_NE(aliceList, nullptr);
    }
    void TearDown() override
    {
        // bobClient is null unless startBob ran. The fixture made this client itself, so it
        // destroys it itself, on the UI thread and before the base class takes the world down,
        // because onUi still has to work at that point.
        if (bobClient) {
            onUi([&] { tkd_zaz_cli_destroy(TKD::handleOf<tkd_zaz_cli>(bobClient)); });
            bobClient = nullptr;
        }
        UxClientWorld::TearDown();
    }
    void startBob()
    {
        // 8 is bob's client context. The ready callback repeats it, so the wait below cannot be
        // satisfied by the ready record of alice's client.
        bobClient = makeClient(8);
        connectAs(bob, TKD::handleOf<tkd_zaz_cli>(bobClient));
        ASSERT_TRUE(until([] {
            for (const Seen& s : Recorder::get().all())
                if (s.what == "ready" && s.context == 8) return true;
            return false;
        }));
        onUi([&] {
            // The handle is kept as void*, so this cast relies on makeClient having returned the
            // UxClient object itself. The list is fetched and linked after the ready callback, and
            // callbacks recorded for kBobList start from here.
            bobList = static_cast<ZAZ::UxClient*>(bobClient)->chatsList();
            tkd_zaz_ChatsListLink link = listLink(kBobList);
            tkd_zaz_chl_setLink(TKD::handleOf<tkd_zaz_chl>(bobList), &link);
        });
    }
    // A group of alice with bob, started through a create info; the reference id is set at once.
    tkd_zaz_chat* startGroup(bool broadcast, size_t* placedBeforeReturn = nullptr)
    {
        tkd_zaz_chat* chat = nullptr;
        onUi([&] {
            auto* info = tkd_zaz_chatci_create();
            tkd_zaz_chatci_addUID(info, bob.id);
            // Adding bob a second time is deliberate: the create info keeps its members as a set,
            // so the group still has two members, bob and alice.
            tkd_zaz_chatci_addUID(info, bob.id);
            if (broadcast) tkd_zaz_chatci_setBroadcastChannelType(info);
            chat = tkd_zaz_chl_startGroupChat(TKD::handleOf<tkd_zaz_chl>(aliceList), info);
            // Counted inside the same UI job, straight after the export returned. A placement that
            // was merely queued for the UI thread could not have run yet, so a count of 1 shows
            // that the callback came from within the call.
            if (placedBeforeReturn) *placedBeforeReturn = ofList(kAliceList, "placed").size();
            // The create info still belongs to the caller after the start and has to be destroyed
            // here.
            tkd_zaz_chatci_destroy(info);
            // The reference id can be set once the chat exists, so the placement during the start
            // cannot be matched by 41. Tests match it by the chat pointer instead.
            tkd_zaz_chat_setRefId(chat, 41);
        });
        return chat;
    }

    // A call of alice's to bob in window 1's call list, its bridge holding session; the call
    // sessions' engine side runs on window 1's UI thread.
    tkd_csb* startCall(TKE::UI::UserSession* session)
    {
        // CallEnv is reached through a static get, so these replacements outlast the test unless
        // endCall resets them. They are installed before the call is started, so that the tasks of
        // the new session already go to the main queue.
        TKE::Conf::CallEnv& env = TKE::Conf::CallEnv::get();
        env.postToEngine = [](TKE::Conf::CallEnv::Task t) { TKE::Application::mainQueue()->post(std::move(t)); };
        env.voipStarted = [] { return false; };
        tkd_csb* b = nullptr;
        onUi([&] {
            // The list is kept in the fixture because endCall needs it later: the bridge returned
            // from here is destroyed first and the list after it.
            callList = tkd_csl_create(reinterpret_cast<tkd_queue*>(TKE::Application::mainQueue()));
            tkd_cpi* from = callPeer(alice.id);
            tkd_cpi* to = callPeer(bob.id);
            b = tkd_csl_start(callList, from, to, 0, 0, 1, 0);
            tkd_cpi_destroy(from);
            tkd_cpi_destroy(to);
            // The user session is attached after the start and in the same UI job, so no other UI
            // task runs between the two steps.
            TKD::objectOrNull<TKD::Call::UxCSBridge>(b)->setUserSession(session);
        });
        return b;
    }
    void endCall(tkd_csb* b)
    {
        // The order matters. The bridge goes before the list that started it, settle lets the work
        // they posted run, and the map is cleared after that. The second settle runs what the
        // clearing posted while postToEngine is still in place, and the reset comes last.
        onUi([&] {
            tkd_csb_destroy(b);
            tkd_csl_destroy(callList);
        });
        settle();
        TKE::Conf::CSMap::clear();
        settle();
        TKE::Conf::CallEnv::reset();
    }
    // The conference names chat as the call's chat, on the engine thread that owns the sessions.
    void nameCallChat(tkd_csb* b, const ZAZ::ChatID& chat)
    {
        const uint32_t number = TKD::objectOrNull<TKD::Call::UxCSBridge>(b)->sessionNumber();
        bool named = false;
        onEngine([&] {
            // The lookup gives null when the number is not in the map. The result leaves the
            // engine thread through named, so that the assertion can run on the test's own thread
            // and fail the helper there.
            if (TKE::Conf::CallSession* session = TKE::Conf::CSMap::find(number)) {
                session->setChatId(chat);
                named = true;
            }
        });
        ASSERT_TRUE(named) << "the call's session " << number << " is in the map";
    }
    // The session's unread count as the engine thread has it.
    uint32_t sessionUnread(uint32_t number)
    {
        // The number must belong to a session that is still in the map, because the found pointer
        // is used at once. Call this between startCall and endCall.
        uint32_t unread = 0;
        onEngine([&] { unread = TKE::Conf::CSMap::find(number)->state().unreadCount; });
        return unread;
    }
    // Runs fn on the engine thread and waits for it.
    void onEngine(const std::function<void()>& fn)
    {
        // The posted lambda captures fn and done by reference, and the wait keeps both alive until
        // it has run. Do not call this on the engine thread itself: it would wait for a job queued
        // behind it and hang.
        std::promise<void> done;
        TKE::EngineThread::instance()->post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }

    ZAZ::UxChatsList* aliceList = nullptr;
    ZAZ::UxChatsList* bobList = nullptr;
    // Non-null from startBob until TearDown, and the sign that there is a second client to
    // destroy.
    void* bobClient = nullptr;
    tkd_csl* callList = nullptr;
};

// The list has one id for both purposes: the context given in the link is what
// tkd_zaz_chl_getRefId returns, until tkd_zaz_chl_setRefId replaces it. The first job therefore
// reads 1 before it writes 99.
TEST_F(UxChats, ListRefIdIsTheLinkContext)
{
    int32_t ref = 0;
    onUi([&] {
        ref = tkd_zaz_chl_getRefId(TKD::handleOf<tkd_zaz_chl>(aliceList));
        tkd_zaz_chl_setRefId(TKD::handleOf<tkd_zaz_chl>(aliceList), 99);
    });
    EXPECT_EQ(ref, kAliceList);
    onUi([&] { ref = tkd_zaz_chl_getRefId(TKD::handleOf<tkd_zaz_chl>(aliceList)); });
    EXPECT_EQ(ref, 99);
}

TEST_F(UxChats, GroupStartPlacesTheChatBeforeTheExportReturns)
{
    size_t placed = 0;
    tkd_zaz_chat* chat = startGroup(false, &placed);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(placed, 1u) << "onChatPlaced reached the UI inside tkd_zaz_chl_startGroupChat";
    auto seen = ofList(kAliceList, "placed");
    ASSERT_FALSE(seen.empty());
    // The callback carried the same pointer that the export returned afterwards, so a UI can match
    // the two even though no reference id was set at the time.
    EXPECT_EQ(seen.front().object, chat);
    EXPECT_EQ(seen.front().value, 0u) << "new position";
    int32_t type = 0, able = 0;
    uint32_t members = 0;
    int32_t bobMember = 0;
    onUi([&] {
        type = tkd_zaz_chat_type(chat);
        members = tkd_zaz_chat_membersCount(chat);
        bobMember = tkd_zaz_chat_isChatMember(chat, bob.id);
        able = tkd_zaz_chat_isAbleSendMsg(chat);
    });
    // 2 is the type a create info starts with, as the broadcast test checks. The broadcast setter
    // would have made it 3.
    EXPECT_EQ(type, 2);
    EXPECT_EQ(members, 2u) << "bob once, and alice";
    EXPECT_EQ(bobMember, 1);
    EXPECT_EQ(able, 1);
    // Counts the recorded callbacks that ran on a thread other than window 1's UI thread.
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u);
}

// Works on the records alone and does not use alice's client. The C++ object behind the handle is
// read directly, because that shows the fields that the export calls change.
TEST_F(UxChats, BroadcastChannelCreateInfoCarriesType3AndFlag2)
{
    auto* info = tkd_zaz_chatci_create();
    auto* record = TKD::objectOrNull<ZAZ::UI::ChatCreateInfo>(info);
    EXPECT_EQ(record->chatType, 2);
    EXPECT_EQ(record->createFlags, 0u);
    tkd_zaz_chatci_setBroadcastChannelType(info);
    EXPECT_EQ(record->chatType, 3);
    EXPECT_EQ(record->createFlags, 2u);
    tkd_zaz_chatci_addUID(info, 9);
    tkd_zaz_chatci_addUID(info, 9);
    // The ids form a set, so adding 9 twice leaves one entry.
    EXPECT_EQ(record->memberIds, (std::set<uint64_t>{9}));
    tkd_zaz_chatci_destroy(info);
    // The destroy exports accept null and do nothing, which the test also checks for the set and
    // the vector below.
    tkd_zaz_chatci_destroy(nullptr);

    auto* set = tkd_zaz_createUIDSSet();
    tkd_zaz_addUID2Set(set, 5);
    tkd_zaz_addUID2Set(set, 5);
    tkd_zaz_addUID2Set(set, 3);
    // 5, 5 and 3 leave two different ids. This set is separate from the one in the create info but
    // treats duplicates the same way.
    EXPECT_EQ(TKD::objectOrNull<std::set<uint64_t>>(set)->size(), 2u);
    tkd_zaz_destroyUIDSSet(set);
    tkd_zaz_destroyUIDSSet(nullptr);
    tkd_zaz_destroyUIDSVector(nullptr);
}

TEST_F(UxChats, ChatMovingToTheTopReportsItsNewAndPreviousPositionOnly)
{
    std::vector<void*> chats;
    onUi([&] {
        // Each start puts its chat on top and pushes the earlier ones down. After six chats, 9006
        // is at position 0 and 9001, the front of the vector, at position 5.
        for (uint64_t peer = 9001; peer <= 9006; ++peer)
            chats.push_back(tkd_zaz_chl_startPrivateChat(TKD::handleOf<tkd_zaz_chl>(aliceList), peer));
    });
    uint32_t firstPos = 0;
    onUi([&] { firstPos = tkd_zaz_chat_position(TKD::handleOf<tkd_zaz_chat>(chats.front())); });
    ASSERT_EQ(firstPos, 5u) << "each new private chat goes to the top";
    // Drops the six placements of the starts, so that whatever is found below was caused by the
    // pin.
    Recorder::get().clear();
    onUi([&] { tkd_zaz_chat_pin(TKD::handleOf<tkd_zaz_chat>(chats.front()), 1); });
    ASSERT_TRUE(until([] { return !ofList(kAliceList, "placed").empty(); }));
    // Waiting for the first placement is not enough to prove there is just one. The settle gives
    // further callbacks time to arrive before the count is taken.
    settle();
    auto placed = ofList(kAliceList, "placed");
    ASSERT_EQ(placed.size(), 1u) << "the other chats are renumbered without callbacks";
    EXPECT_EQ(placed[0].object, chats.front());
    EXPECT_EQ(placed[0].value, 0u);
    EXPECT_EQ(placed[0].flags, 5u);
    uint32_t secondPos = 0;
    int32_t pinned = 0;
    onUi([&] {
        // 9006 was at 0 and has to slide to 1 when 9001 takes the top. No callback reports that,
        // so the position is read from the chat.
        secondPos = tkd_zaz_chat_position(TKD::handleOf<tkd_zaz_chat>(chats.back()));
        pinned = tkd_zaz_chat_isPinned(TKD::handleOf<tkd_zaz_chat>(chats.front()));
    });
    EXPECT_EQ(secondPos, 1u);
    EXPECT_EQ(pinned, 1);
}

TEST_F(UxChats, ChatIdTextsResolveTheirChatAndTheZeroIdTheSelfChat)
{
    tkd_zaz_chat* chat = nullptr;
    std::string id32, cid48, called;
    onUi([&] {
        chat = tkd_zaz_chl_startPrivateChat(TKD::handleOf<tkd_zaz_chl>(aliceList), bob.id);
        // Each export gets a text of its own to write to, so that no result can overwrite another
        // before it is compared.
        NativeText a(""), b(""), c("");
        id32 = text(tkd_zaz_chat_chatID(chat, a.handle()));
        cid48 = text(tkd_zaz_chat_myCID(chat, b.handle()));
        called = text(tkd_zaz_chat_getCalledNumber(chat, c.handle()));
    });
    // 32 hex digits are the two 64-bit halves of a chat id, 16 digits each. The text of
    // tkd_zaz_chat_myCID starts with the same 32 characters, and the called number is that longer
    // text after "chat:".
    EXPECT_EQ(id32.size(), 32u);
    EXPECT_EQ(cid48.substr(0, 32), id32);
    EXPECT_EQ(called, "chat:" + cid48);
    int32_t unregistered = 0, registered = 0, self = 0;
    onUi([&] {
        NativeText t(id32);
        // The lookup answers with the chat's reference id and not with a handle. The same text
        // therefore gives -1 now and 12 after the next line, although the chat exists both times.
        unregistered = tkd_zaz_chl_chatWithId(TKD::handleOf<tkd_zaz_chl>(aliceList), t.handle());
        tkd_zaz_chat_setRefId(chat, 12);
        registered = tkd_zaz_chl_chatWithId(TKD::handleOf<tkd_zaz_chl>(aliceList), t.handle());
        NativeText zero(std::string(32, '0'));
        self = tkd_zaz_chl_chatWithId(TKD::handleOf<tkd_zaz_chl>(aliceList), zero.handle());
    });
    EXPECT_EQ(unregistered, -1) << "the UI has not stored a reference id";
    EXPECT_EQ(registered, 12);
    // The zero id leads to the self chat, which has no reference id because the test sets none, so
    // the answer is -1 again. The log lines below are what show which chat was found.
    EXPECT_EQ(self, -1);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "requested zero chat, return self chat instead"));
    // The lookup logs the id the text resolved to (the self chat's for the zero id), with the text.
    const ZAZ::ChatID selfId = ZAZ::ChatID::selfChat(alice.id);
    // The buffer holds the longest possible line: 9 characters of label, the kind letter, two
    // colons, two halves of up to 16 digits and 7 characters before the text make 51, plus the
    // terminator. The halves are upper-case hex without leading zeros.
    char selfLine[96];
    std::snprintf(selfLine, sizeof selfLine, "Chat ID: %c:%llX:%llX from [", selfId.logKind(),
                  static_cast<unsigned long long>(selfId.first), static_cast<unsigned long long>(selfId.second));
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, std::string(selfLine) + std::string(32, '0') + "]"));
    // The zero id must not appear as the resolved id. This would be the line if the text were
    // logged before the self chat took its place.
    EXPECT_FALSE(LogCapture::get().has(Log::DBG, "Chat ID: P:0:0 from [" + std::string(32, '0') + "]"));
    uint64_t peer = 0, mine = 0;
    // Starts at 1, so that the expected 0 has to come from the export.
    int32_t system = 1;
    onUi([&] {
        peer = tkd_zaz_chat_peerUID(chat);
        mine = tkd_zaz_chat_myUID(chat);
        system = tkd_zaz_chat_isSystem(chat);
    });
    EXPECT_EQ(peer, bob.id);
    EXPECT_EQ(mine, alice.id);
    EXPECT_EQ(system, 0);
}

// Covers the two ends of the naming rule. A private chat whose peer has no known name shows "#"
// and the decimal user id, while a group made from an empty create info has alice alone and so no
// other member to name it after.
TEST_F(UxChats, NamesComeFromTitlePeerOrMembers)
{
    std::string unknownPeer, lonelyGroup;
    onUi([&] {
        auto* p = tkd_zaz_chl_startPrivateChat(TKD::handleOf<tkd_zaz_chl>(aliceList), 987654321);
        unknownPeer = text(tkd_zaz_chat_displayName(p));
        auto* info = tkd_zaz_chatci_create();
        auto* g = tkd_zaz_chl_startGroupChat(TKD::handleOf<tkd_zaz_chl>(aliceList), info);
        tkd_zaz_chatci_destroy(info);
        lonelyGroup = text(tkd_zaz_chat_displayName(g));
    });
    EXPECT_EQ(unknownPeer, "#987654321");
    EXPECT_EQ(lonelyGroup, "") << "a group with only the user has no name without a title";
}

TEST_F(UxChats, TypingThenAMessageReachBobAsChangedThenNewMessage)
{
    startBob();
    tkd_zaz_chat* chat = startGroup(false);
    ASSERT_TRUE(until([&] { return TKD::objectOrNull<ZAZ::UxChat>(chat)->chatId().chatId.first != 0; }))
        << "the service confirmed the group";
    ASSERT_TRUE(until([] { return !ofList(kBobList, "placed").empty(); })) << "bob's list got the group";
    // This is bob's own object for the group, not alice's chat. Each client has its own, so it
    // also needs its own reference id: 77 here, against the 41 that startGroup gave to alice's.
    tkd_zaz_chat* bobChat = TKD::handleOf<tkd_zaz_chat>(ofList(kBobList, "placed").front().object);
    CountingBridge bridge;
    onUi([&] {
        tkd_zaz_chat_setRefId(bobChat, 77);
        // The bridge lives on the test's stack and the chat refers to it from now on, so it has to
        // be detached before the test body ends.
        TKD::objectOrNull<ZAZ::UxChat>(bobChat)->attachCallBridge(&bridge);
    });

    Recorder::get().clear();
    onUi([&] { tkd_zaz_chat_startTyping(chat); });
    // The typing notice goes from alice's client through the service to bob's, so it has to be
    // waited for.
    ASSERT_TRUE(until([&] { return tkd_zaz_chat_isTypingUsersExist(bobChat) == 1; }));
    znd_zaz_ChatTypingInfo typing{};
    onUi([&] { typing = tkd_zaz_chat_getTypingInfo(bobChat); });
    EXPECT_EQ(typing.usersCount, 1u);
    EXPECT_GE(ofList(kBobList, "changed").size(), 1u);

    // Also drops the changed records of the typing start. The first changed record after this
    // point belongs to what the message sets off.
    Recorder::get().clear();
    onUi([&] { TKD::objectOrNull<ZAZ::UxChat>(chat)->sendMessage("hello bob", nullptr, ""); });
    ASSERT_TRUE(until([] { return !ofList(kBobList, "new").empty(); }));
    const auto bobSaw = ofList(kBobList);
    // The size stands for "not found". If no changed record came, changedAt stays at the size and
    // the comparison with newAt fails. For the records changed, new the indexes are 0 and 1 and it
    // holds.
    size_t changedAt = bobSaw.size(), newAt = bobSaw.size();
    for (size_t i = 0; i < bobSaw.size(); ++i) {
        if (bobSaw[i].what == "changed" && changedAt == bobSaw.size()) changedAt = i;
        if (bobSaw[i].what == "new" && newAt == bobSaw.size()) newAt = i;
    }
    EXPECT_LT(changedAt, newAt) << "the typing end is reported before the message";
    const Seen& fresh = bobSaw[newAt];
    EXPECT_EQ(fresh.value, 77u) << "the chat's reference id";
    // Masking first means that further flag bits may be set without failing the test, while each
    // of these three must be.
    EXPECT_EQ(fresh.flags & (ZAZ::UxChat::kUnread | ZAZ::UxChat::kLive | ZAZ::UxChat::kNewest),
              ZAZ::UxChat::kUnread | ZAZ::UxChat::kLive | ZAZ::UxChat::kNewest);
    int32_t stillTyping = 1;
    onUi([&] { stillTyping = tkd_zaz_chat_isTypingUsersExist(bobChat); });
    EXPECT_EQ(stillTyping, 0);

    for (const Seen& s : ofList(kAliceList, "new"))
        EXPECT_EQ(s.flags & ZAZ::UxChat::kUnread, 0u) << "the user's own message is never unread";

    std::vector<uint32_t> counts;
    // The counts are copied before the chat is marked read, so the last copied value is the unread
    // state: 1. Detaching in the same job means that bridge.counts can be read from the test's
    // thread afterwards.
    onUi([&] {
        counts = bridge.counts;
        tkd_zaz_chat_markAsReaded(bobChat);
        TKD::objectOrNull<ZAZ::UxChat>(bobChat)->detachCallBridge(&bridge);
    });
    ASSERT_FALSE(counts.empty()) << "the unread message told the bridge";
    EXPECT_EQ(counts.back(), 1u);
    ASSERT_FALSE(bridge.counts.empty());
    EXPECT_EQ(bridge.counts.back(), 0u) << "marking read told the bridge again";
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u);
}

// A new group starts without a title (the create info carries none): each member sees the other
// members' names. The name given in its profile then reaches every member: both see that one name.
TEST_F(UxChats, AGroupNamedInItsProfileShowsThatNameToEveryMember)
{
    startBob();
    tkd_zaz_chat* chat = startGroup(false);
    ASSERT_TRUE(until([&] { return TKD::objectOrNull<ZAZ::UxChat>(chat)->chatId().chatId.first != 0; }));
    ASSERT_TRUE(until([] { return !ofList(kBobList, "placed").empty(); })) << "bob's list got the group";
    auto* bobChat = static_cast<tkd_zaz_chat*>(ofList(kBobList, "placed").front().object);
    // On the UI thread.
    auto nameOf = [](tkd_zaz_chat* c) { return text(tkd_zaz_chat_displayName(c)); };
    // Declared outside the wait so that the last names seen appear in the failure message. The
    // title-less group shows "Bob Demo" to alice and "Alice Demo" to bob.
    std::string names;
    EXPECT_TRUE(until([&] {
        names = nameOf(chat) + " / " + nameOf(bobChat);
        return names == "Bob Demo / Alice Demo";
    })) << names;
    onUi([&] { tkd_zaz_chat_setRefId(bobChat, 77); });

    Recorder::get().clear();
    onUi([&] {
        NativeText title("Plans for May"), description("");
        tkd_zaz_chat_editChatProfile(chat, title.handle(), description.handle());
    });
    EXPECT_TRUE(until([&] {
        names = nameOf(chat) + " / " + nameOf(bobChat);
        return names == "Plans for May / Plans for May";
    })) << names;
    bool toldBob = false;
    // A changed record has no chat pointer, so bob's chat is recognised by the 77 set above.
    // Setting it before the profile edit is what makes this check possible.
    for (const Seen& s : ofList(kBobList, "changed")) toldBob = toldBob || s.value == 77u;
    EXPECT_TRUE(toldBob) << "bob's UI was told to draw the chat again";
    EXPECT_EQ(Recorder::get().offThread(ui->id()), 0u);
}

TEST_F(UxChats, ALaterSessionPagesItsRecentChats)
{
    tkd_zaz_chat* chat = startGroup(false);
    ASSERT_TRUE(until([&] { return TKD::objectOrNull<ZAZ::UxChat>(chat)->chatId().chatId.first != 0; }));
    // The id is kept as a number because the chat object goes away with the client on the next
    // line.
    const uint64_t groupFirst = TKD::objectOrNull<ZAZ::UxChat>(chat)->chatId().chatId.first;
    destroyClient();
    // Must follow destroyClient: the placed records found later are cast to chats and read, so
    // none may be left that points into the first client.
    Recorder::get().clear();

    startReadyClient(alice);
    onUi([&] {
        aliceList = ux().chatsList();
        // The link is set before loading starts, so that the placements of the loaded chats are
        // recorded.
        tkd_zaz_ChatsListLink link = listLink(kAliceList);
        tkd_zaz_chl_setLink(TKD::handleOf<tkd_zaz_chl>(aliceList), &link);
        tkd_zaz_chl_loadRecentChats(TKD::handleOf<tkd_zaz_chl>(aliceList), 10);
    });
    ASSERT_TRUE(until([&] {
        return tkd_zaz_chl_isHaveloadRequest(TKD::handleOf<tkd_zaz_chl>(aliceList)) == 0 &&
               tkd_zaz_chl_isAllChatsLoaded(TKD::handleOf<tkd_zaz_chl>(aliceList)) == 1;
    }));
    bool found = false;
    for (const Seen& s : ofList(kAliceList, "placed"))
        found = found || static_cast<ZAZ::UxChat*>(s.object)->chatId().chatId.first == groupFirst;
    EXPECT_TRUE(found) << "the group of the earlier session was placed";
}

TEST_F(UxChats, ConferenceChatsAreDummiesThatReachNoCallback)
{
    ZAZ::UI::AChat* conf = nullptr;
    Recorder::get().clear();
    onUi([&] {
        const ZAZ::ChatID id(0x3000000000000042ull, 0x77ull);
        // The conference list is separate from alice's chats list and gets no link here. The chat
        // it creates on demand should therefore leave no record under kAliceList.
        conf = ux().confChats()->needChat(ZAZ::UserChatID(id, alice.id), false);
    });
    ASSERT_NE(conf, nullptr);
    EXPECT_NE(dynamic_cast<ZAZ::DummyChat*>(conf), nullptr);
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "Create dummy conf chat G:3000000000000042:77@"));
    settle();
    EXPECT_TRUE(ofList(kAliceList).empty());
}

struct Field {
    const char* name;
    size_t offset;
    size_t expected;
};

// Needs no client or service. ClientLink is an 8-byte context followed by 8 callbacks, 8 + 8 * 8 =
// 72, and ChatsListLink has 10, 8 + 10 * 8 = 88. Swapping two callbacks would keep the size, so
// each offset is checked too. The numbers assume 8-byte pointers.
TEST(UxChatRecords, OffsetsMatchTheirDescription)
{
    const Field fields[] = {
        {"ClientLink size", sizeof(tkd_zaz_ClientLink), 72},
        {"ClientLink.onStateChanged", offsetof(tkd_zaz_ClientLink, callbacks.onStateChanged), 8},
        {"ClientLink.onClientReady", offsetof(tkd_zaz_ClientLink, callbacks.onClientReady), 16},
        {"ClientLink.onPersonaAdded", offsetof(tkd_zaz_ClientLink, callbacks.onPersonaAdded), 24},
        {"ClientLink.onPersonaRemoved", offsetof(tkd_zaz_ClientLink, callbacks.onPersonaRemoved), 32},
        {"ClientLink.onUploadProgress", offsetof(tkd_zaz_ClientLink, callbacks.onUploadProgress), 40},
        {"ClientLink.onDownloadProgress", offsetof(tkd_zaz_ClientLink, callbacks.onDownloadProgress), 48},
        {"ClientLink.onNLEntryUpdate", offsetof(tkd_zaz_ClientLink, callbacks.onNLEntryUpdate), 56},
        {"ClientLink.onWalletChanged", offsetof(tkd_zaz_ClientLink, callbacks.onWalletChanged), 64},
        {"DownloaderInfo size", sizeof(tkd_zaz_DownloaderInfo), 16},
        {"DownloaderInfo.bytesReceived", offsetof(tkd_zaz_DownloaderInfo, bytesReceived), 0},
        {"DownloaderInfo.state", offsetof(tkd_zaz_DownloaderInfo, state), 8},
        {"UploaderInfo size", sizeof(tkd_zaz_UploaderInfo), 16},
        {"UploaderInfo.bytesSent", offsetof(tkd_zaz_UploaderInfo, bytesSent), 0},
        {"UploaderInfo.totalBytes", offsetof(tkd_zaz_UploaderInfo, totalBytes), 8},
        {"ChatsListLink size", sizeof(tkd_zaz_ChatsListLink), 88},
        {"ChatsListLink.onChatPlaced", offsetof(tkd_zaz_ChatsListLink, callbacks.onChatPlaced), 8},
        {"ChatsListLink.onChatChanged", offsetof(tkd_zaz_ChatsListLink, callbacks.onChatChanged), 16},
        {"ChatsListLink.onChatRemoved", offsetof(tkd_zaz_ChatsListLink, callbacks.onChatRemoved), 24},
        {"ChatsListLink.onBlocked", offsetof(tkd_zaz_ChatsListLink, callbacks.onBlocked), 32},
        {"ChatsListLink.onHistoryLoaded", offsetof(tkd_zaz_ChatsListLink, callbacks.onHistoryLoaded), 40},
        {"ChatsListLink.onMembersChanged", offsetof(tkd_zaz_ChatsListLink, callbacks.onMembersChanged), 48},
        {"ChatsListLink.onMyMRSUpdated", offsetof(tkd_zaz_ChatsListLink, callbacks.onMyMRSUpdated), 56},
        {"ChatsListLink.onNewMessage", offsetof(tkd_zaz_ChatsListLink, callbacks.onNewMessage), 64},
        {"ChatsListLink.onMessageChanged", offsetof(tkd_zaz_ChatsListLink, callbacks.onMessageChanged), 72},
        {"ChatsListLink.onMessageRemoved", offsetof(tkd_zaz_ChatsListLink, callbacks.onMessageRemoved), 80},
        {"MemberInfo size", sizeof(tkd_zaz_MemberInfo), 16},
        {"MemberInfo.user", offsetof(tkd_zaz_MemberInfo, user), 8},
        {"ChatTypingInfo size", sizeof(znd_zaz_ChatTypingInfo), 40},
        {"ChatTypingInfo.secondUserName", offsetof(znd_zaz_ChatTypingInfo, secondUserName), 16},
        {"ChatTypingInfo.usersCount", offsetof(znd_zaz_ChatTypingInfo, usersCount), 32},
        {"UserIDVector size", sizeof(tkd_zaz_UserIDVector), 24},
        {"UserIDVector.uids", offsetof(tkd_zaz_UserIDVector, uids), 8},
        {"UserIDVector.count", offsetof(tkd_zaz_UserIDVector, count), 16},
    };
    // EXPECT instead of ASSERT lets one run name every row that differs. For the size rows, offset
    // holds the size.
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

} // namespace

// A call of alice's in the main window: its bridge attaches to the call's chat once the session
// names it, the session takes the chat's unread count (bob's message makes it 1, reading it 0),
// and the destroyed bridge lets go of the chat.
TEST_F(UxChats, TheCallsChatTellsItsUnreadCountToTheCallSession)
{
    startBob();
    tkd_zaz_chat* chat = startGroup(false);
    ASSERT_TRUE(until([&] { return TKD::objectOrNull<ZAZ::UxChat>(chat)->chatId().chatId.first != 0; }));
    ASSERT_TRUE(until([] { return !ofList(kBobList, "placed").empty(); }));
    tkd_zaz_chat* bobChat = TKD::handleOf<tkd_zaz_chat>(ofList(kBobList, "placed").front().object);

    auto session = makeRef<ClientSession>(&ux());
    session->init();
    // The user session must be set on the bridge before the conference names the chat, because the
    // chat is looked for among the chats of that session's client.
    tkd_csb* b = startCall(session.get());
    ASSERT_NE(b, nullptr);
    auto* bridge = TKD::objectOrNull<TKD::Call::UxCSBridge>(b);
    auto* groupChat = TKD::objectOrNull<ZAZ::UxChat>(chat);
    settle();
    EXPECT_EQ(bridge->chat(), nullptr) << "no chat named yet";

    // A fatal assertion inside a helper leaves just the helper. This wrapper makes the test stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(nameCallChat(b, groupChat->chatId().chatId));
    ASSERT_TRUE(until([&] { return bridge->chat() == groupChat; }));
    EXPECT_NE(groupChat->callBridge(), nullptr);
    // 99 cannot be mistaken for a real count, so the 0 below was read from the session state.
    uint32_t unread = 99;
    onUi([&] { unread = tkd_csb_sessionState(b).unreadCount; });
    EXPECT_EQ(unread, 0u);

    onUi([&] { TKD::objectOrNull<ZAZ::UxChat>(bobChat)->sendMessage("hello alice", nullptr, ""); });
    ASSERT_TRUE(until([&] { return tkd_csb_sessionState(b).unreadCount == 1; })) << "bob's message is unread";
    // The same count seen from the other side: the line above reads the state the UI export gives,
    // this one the session's own state on the engine thread.
    EXPECT_EQ(sessionUnread(bridge->sessionNumber()), 1u);
    onUi([&] { tkd_zaz_chat_markAsReaded(chat); });
    ASSERT_TRUE(until([&] { return tkd_csb_sessionState(b).unreadCount == 0; })) << "read in the chat";

    endCall(b);
    // The chat belongs to alice's client, which is still there, so it can be asked after the
    // bridge is gone.
    EXPECT_EQ(groupChat->callBridge(), nullptr) << "the destroyed bridge let go of the chat";
}

// The call's chat through the exports: none until the conference names one, then alice's group,
// the chat tkd_csb_testChat knows as the call's; tkd_csb_openChat shows it in the main window's
// session.
TEST_F(UxChats, TheCallsChatIsThePersonasChatAndOpensInTheMainSession)
{
    startBob();
    tkd_zaz_chat* chat = startGroup(false);
    auto* groupChat = TKD::objectOrNull<ZAZ::UxChat>(chat);
    ASSERT_TRUE(until([&] { return groupChat->chatId().chatId.first != 0; }));
    auto session = makeRef<ClientSession>(&ux());
    session->init();
    // Registers the session as the application's main one, on the engine thread. It has to be
    // taken back before the test ends, which the matching job near the end does.
    onEngine([&] { app->setUserSession(session); });
    tkd_csb* b = startCall(session.get());
    ASSERT_NE(b, nullptr);
    settle();
    tkd_zaz_cli* cli = TKD::handleOf<tkd_zaz_cli>(&ux());
    // Both start with the opposite of what is expected, so the null and the 0 must come from the
    // exports.
    tkd_zaz_chat* found = chat;
    int32_t same = 1;
    onUi([&] {
        found = tkd_csb_chat(b, cli);
        same = tkd_csb_testChat(b, chat);
    });
    EXPECT_EQ(found, nullptr) << "no chat named yet";
    EXPECT_EQ(same, 0);

    ASSERT_NO_FATAL_FAILURE(nameCallChat(b, groupChat->chatId().chatId));
    ASSERT_TRUE(until([&] { return tkd_csb_isHaveChat(b) == 1; }));
    onUi([&] {
        found = tkd_csb_chat(b, cli);
        same = tkd_csb_testChat(b, chat);
    });
    EXPECT_EQ(found, chat) << "the group of alice's persona";
    EXPECT_EQ(same, 1);
    // The call has its chat by now, so the null result is due to the missing client alone.
    onUi([&] { found = tkd_csb_chat(b, nullptr); });
    EXPECT_EQ(found, nullptr) << "without a client";

    onUi([&] { tkd_csb_openChat(b); });
    ASSERT_TRUE(until([&] { return !session->selected.empty(); }));
    // Comparing the whole vector also shows that the chat was selected once and that no other one
    // was.
    EXPECT_EQ(session->selected, std::vector<ZAZ::UI::AChat*>{groupChat});


    onEngine([&] { app->unsetUserSession(session.get()); });
    endCall(b);
}
