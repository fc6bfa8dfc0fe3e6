#include "ChatsFixture.h"

#include <algorithm>

using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazChatsList;

namespace {

struct ListSpy : TKD::Zaz::ZazChatsListListenerMixin {
    std::vector<std::string>* log;
    explicit ListSpy(std::vector<std::string>* l) : log(l) {}
    void onChatsListChanged() override { log->push_back("listChanged"); }
    void onNewAssistantMessage(tkd_zaz_msg*) override { log->push_back("assistant"); }
};

struct ChatSpy : TKD::Zaz::ZazChatListenerMixin {
    std::vector<std::string>* log;
    explicit ChatSpy(std::vector<std::string>* l) : log(l) {}
    void onNewMessage(ZazChat&, tkd_zaz_msg*, uint32_t flags) override
    {
        log->push_back("new " + std::to_string(flags));
    }
    void onChatRemoved() override { log->push_back("chatRemoved"); }
    void onUnreadStateChanged() override { log->push_back("state"); }
    void onUnreadCountChanged() override { log->push_back("count"); }
};

std::vector<void*> handles(const ZazChatsList& list)
{
    std::vector<void*> out;
    for (const auto& c : list.chats()) out.push_back(c->handle());
    return out;
}

} // namespace

class ChatsList : public ChatsFixture {};

TEST_F(ChatsList, PlacementSortsUnlessANewChatLandsLast)
{
    // positions given to the three placed chats afterwards, then the fourth placement
    struct Case {
        const char* name;
        int32_t position;
        int32_t previous; // -1: a new chat
        bool sorted;
    } cases[] = {{"new chat first", 0, -1, true}, {"new chat last", 3, -1, false}, {"moved 2 -> 0", 0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake().reset();
        SetUp();
        auto list = makeList();
        FakeChat a, b, d, e;
        place(a, 0);
        place(b, 1);
        place(d, 2);
        // The native side renumbered: each chat now reports a position that a sort would follow.
        a.position = 3;
        b.position = 2;
        d.position = 1;
        std::vector<std::string> log;
        ListSpy spy(&log);
        list->addListener(&spy);
        FakeChat& moved = c.previous < 0 ? e : d;
        moved.position = static_cast<uint32_t>(c.position);
        link.callbacks.onChatPlaced(int32_t(link.context), TKDFake::Handle{&moved}, c.position, c.previous);
        EXPECT_EQ(log, std::vector<std::string>{"listChanged"});
        std::vector<void*> expect =
            c.previous < 0 ? std::vector<void*>{&a, &b, &d, &e} : std::vector<void*>{&a, &b, &d};
        if (c.sorted) {
            std::stable_sort(expect.begin(), expect.end(), [](void* x, void* y) {
                return static_cast<FakeChat*>(x)->position < static_cast<FakeChat*>(y)->position;
            });
        }
        EXPECT_EQ(handles(*list), expect);
        list->delListener(&spy);
        TearDown();
    }
}

TEST_F(ChatsList, NewChatLoadsHistoryByKind)
{
    auto list = makeList();
    for (auto [type, count] : {std::pair{1, "100"}, std::pair{2, "5"}, std::pair{3, "5"}}) {
        FakeChat chat;
        chat.type = type;
        place(chat, static_cast<int32_t>(list->chats().size()));
        ASSERT_NE(fake().last("tkd_zaz_chat_tryLoadMoreMessages"), nullptr);
        EXPECT_EQ(fake().last("tkd_zaz_chat_tryLoadMoreMessages")->args[1], count) << type;
    }
}

TEST_F(ChatsList, AssistantMessageReachesTheChatThenTheParticipants)
{
    auto list = makeList();
    FakeChat assistant, group;
    assistant.type = 1;
    assistant.peer = 0;
    group.type = 2;
    place(assistant, 0);
    place(group, 1);
    std::vector<std::string> log;
    ListSpy listSpy(&log);
    ChatSpy a(&log), g(&log);
    list->addListener(&listSpy);
    list->chats()[0]->addListener(&a);
    list->chats()[1]->addListener(&g);
    FakeChatMessage m;
    link.callbacks.onNewMessage(int32_t(link.context), assistant.refId, TKDFake::Handle{&m}, 4);
    link.callbacks.onNewMessage(int32_t(link.context), group.refId, TKDFake::Handle{&m}, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"new 4", "assistant", "new 4"}));
}

TEST_F(ChatsList, RemovingTheSelectedChatClearsTheSelectionFirst)
{
    auto list = makeList();
    FakeChat one, two;
    place(one, 0);
    place(two, 1);
    std::vector<std::string> log;
    std::shared_ptr<ZazChat> selected = list->chats()[1];
    hooks().selectedChat = [&] { return selected; };
    hooks().clearSelection = [&] {
        log.push_back("clearSelection");
        selected.reset();
    };
    ListSpy listSpy(&log);
    ChatSpy chatSpy(&log);
    list->addListener(&listSpy);
    auto removed = list->chats()[1];
    removed->addListener(&chatSpy);
    link.callbacks.onChatRemoved(int32_t(link.context), two.refId);
    EXPECT_EQ(log, (std::vector<std::string>{"clearSelection", "chatRemoved", "listChanged"}));
    EXPECT_EQ(removed->handle(), nullptr);
    EXPECT_EQ(two.refId, -1);
    EXPECT_EQ(handles(*list), std::vector<void*>{&one});
}

TEST_F(ChatsList, SelectedTwiceTellsOnce)
{
    auto list = makeList();
    std::vector<std::string> log;
    ListSpy spy(&log);
    list->addListener(&spy);
    list->addListener(&spy); // one entry
    list->setSelected(true);
    list->setSelected(true);
    list->setSelected(false);
    EXPECT_EQ(log, (std::vector<std::string>{"listChanged", "listChanged"}));
}

TEST_F(ChatsList, OverTheNullHandleNothingIsLinkedOrAsked)
{
    auto list = ZazChatsList::create(*ctx, nullptr);
    list->loadRecent(50);
    EXPECT_EQ(list->assistantChat(), nullptr);
    EXPECT_EQ(list->chatWithId("x"), nullptr);
    EXPECT_FALSE(list->isAllChatsLoaded());
    EXPECT_EQ(fake().count("tkd_zaz_chl_setLink"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_chl_loadRecentChats"), 0u);
    EXPECT_TRUE(list->chats().empty());
}

TEST_F(ChatsList, CallbacksNamingNoModelAreDroppedWithTheirPanicLines)
{
    auto list = makeList();
    FakeChat chat;
    place(chat, 0);
    const int32_t L = int32_t(link.context);
    const auto& cb = link.callbacks;
    FakeChatMessage m;
    struct Case {
        const char* name;
        std::function<void()> fire;
        std::string panic; // empty: dropped silently
    } cases[] = {
        {"placed, bad list", [&] { cb.onChatPlaced(L + 1, TKDFake::Handle{&chat}, 0, -1); },
         "ZazChatsList._onChatPlaced(1, 0, -1)"},
        {"history", [&] { cb.onHistoryLoaded(L, 7, 3); }, "ZazChatsList.__onHistoryLoaded(0, 7)"},
        {"new message", [&] { cb.onNewMessage(L, 1, TKDFake::Handle{&m}, 2); }, "ZazChatsList._onNewMessage(0, 1, "},
        {"message changed", [&] { cb.onMessageChanged(-1, 0, TKDFake::Handle{&m}); },
         "ZazChatsList._onMessageChanged(-1, 0, "},
        {"message removed", [&] { cb.onMessageRemoved(L, -1, 5); }, "ZazChatsList._onMessageRemoved(0, -1)"},
        {"changed", [&] { cb.onChatChanged(L, 1); }, ""},
        {"blocked", [&] { cb.onBlocked(L, -1); }, ""},
        {"members", [&] { cb.onMembersChanged(2, 0); }, ""},
        {"read mark", [&] { cb.onMyMRSUpdated(L, 9); }, ""},
        {"removed", [&] { cb.onChatRemoved(L, 1); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = panics().size();
        c.fire();
        const auto after = panics();
        if (c.panic.empty()) {
            EXPECT_EQ(after.size(), before);
        } else {
            ASSERT_EQ(after.size(), before + 1);
            EXPECT_EQ(after.back().rfind(c.panic, 0), 0u) << after.back();
        }
    }
    EXPECT_EQ(list->chats().size(), 1u);
}

TEST_F(ChatsList, GroupChatPlacedDuringTheStartCallIsTheAnsweredModel)
{
    auto list = makeList();
    FakeChat base, created;
    base.type = 1;
    base.peer = 77;
    place(base, 0);
    TKD_FAKE_ON(tkd_zaz_chl_startGroupChat, [this, &created, &base](void*, void*) -> void* {
        base.position = 1;
        place(created, 0); // the native list places the new chat at once, through this context's callables
        return &created;
    });
    int info = 0;
    TKD_FAKE_ON(tkd_zaz_chatci_create, [&info]() -> void* { return &info; });
    auto chat = list->startGroupChat({5, 6}, list->chats()[0], true);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(static_cast<const void*>(chat->handle()), static_cast<const void*>(&created));
    EXPECT_EQ(list->chats()[0], chat);
    std::vector<std::string> seq;
    for (const auto& call : fake().calls())
        if (call.name.rfind("tkd_zaz_chatci_", 0) == 0 || call.name == "tkd_zaz_chl_startGroupChat")
            seq.push_back(call.name + (call.name == "tkd_zaz_chatci_addUID" ? " " + call.args[1] : ""));
    EXPECT_EQ(seq,
              (std::vector<std::string>{"tkd_zaz_chatci_create", "tkd_zaz_chatci_addUID 5", "tkd_zaz_chatci_addUID 6",
                                        "tkd_zaz_chatci_addUID 77", "tkd_zaz_chatci_setBasePrivateChat",
                                        "tkd_zaz_chatci_setBroadcastChannelType", "tkd_zaz_chl_startGroupChat",
                                        "tkd_zaz_chatci_destroy"}));
}

TEST_F(ChatsList, ChatWithIdAnswersOnlyAModelItsReferenceNames)
{
    auto list = makeList();
    FakeChat chat;
    place(chat, 0);
    int32_t answer = 0;
    TKD_FAKE_ON(tkd_zaz_chl_chatWithId, [&answer](void*, void*) { return answer; });
    EXPECT_EQ(list->chatWithId("abc"), list->chats()[0]);
    EXPECT_EQ(fake().last("tkd_zaz_chl_chatWithId")->args[1], "\"abc\"");
    for (int32_t bad : {1, -1, 1 << 30}) {
        answer = bad;
        EXPECT_EQ(list->chatWithId("abc"), nullptr) << bad;
    }
}

TEST_F(ChatsList, StaleReferenceIdMakesANewModelOverTheHandle)
{
    FakeChat known, stale;
    auto a = ZazChat::byImpl(*ctx, TKDFake::Handle{&known});
    EXPECT_EQ(ZazChat::byImpl(*ctx, TKDFake::Handle{&known}), a);
    stale.refId = 0; // names the model of another chat
    auto b = ZazChat::byImpl(*ctx, TKDFake::Handle{&stale});
    EXPECT_NE(b, a);
    EXPECT_EQ(static_cast<const void*>(b->handle()), static_cast<const void*>(&stale));
    EXPECT_EQ(stale.refId, 1);
    EXPECT_EQ(ZazChat::byImpl(*ctx, nullptr), nullptr);
    EXPECT_EQ(fake().count("tkd_zaz_chat_getRefId"), 3u); // one per lookup, none for the null handle
}

TEST_F(ChatsList, RemovalMovesTheLastChatIntoTheFreedPlace)
{
    FakeChat c0, c1, c2;
    auto m0 = ZazChat::byImpl(*ctx, TKDFake::Handle{&c0});
    auto m1 = ZazChat::byImpl(*ctx, TKDFake::Handle{&c1});
    auto m2 = ZazChat::byImpl(*ctx, TKDFake::Handle{&c2});
    m0->onRemoved();
    EXPECT_EQ(c0.refId, -1);
    EXPECT_EQ(c2.refId, 0);
    EXPECT_EQ(ZazChat::tryByRef(*ctx, 0), m2);
    EXPECT_EQ(ZazChat::tryByRef(*ctx, 2), nullptr);
    EXPECT_EQ(ZazChat::count(*ctx), 2);
    m0->calcUnreadMessages(); // a removed model stays usable and asks nothing
    EXPECT_EQ(m0->myUID(), 0u);
}

TEST_F(ChatsList, UserRemovalLeavesTheAreaAndListThenRemovesTheNativeChat)
{
    auto list = makeList();
    FakeChat one, two;
    two.unread = 4;
    place(one, 0);
    place(two, 1);
    std::vector<std::string> log;
    std::shared_ptr<ZazChat> selected = list->chats()[1];
    hooks().selectedChat = [&] { return selected; };
    hooks().clearSelection = [&] {
        log.push_back("clearSelection");
        selected.reset();
    };
    hooks().onRemovedUnreadChat = [&](ZazChat&) { log.push_back("read"); };
    ListSpy spy(&log);
    list->addListener(&spy);
    auto chat = list->chats()[1];
    chat->remove();
    EXPECT_EQ(log, (std::vector<std::string>{"clearSelection", "listChanged", "read"}));
    EXPECT_EQ(fake().last("tkd_zaz_chat_remove")->args[0], fake().describe(&two));
    EXPECT_EQ(chat->handle(), nullptr);
    EXPECT_EQ(two.refId, -1);
    EXPECT_EQ(handles(*list), std::vector<void*>{&one});
    chat->remove(); // once
    EXPECT_EQ(fake().count("tkd_zaz_chat_remove"), 1u);
}

TEST_F(ChatsList, EachContextsCallbacksReachItsOwnModels)
{
    TKD::UiContext second(2, TKD::UiContext::processResolver(), std::make_unique<TKD::ManualScheduler>());
    second.start();
    std::vector<tkd_zaz_ChatsListLink> links;
    TKD_FAKE_ON(tkd_zaz_chl_setLink, [&links](void*, const tkd_zaz_ChatsListLink* l) { links.push_back(*l); });
    int h1 = 0, h2 = 0;
    auto list1 = ZazChatsList::create(*ctx, TKDFake::Handle{&h1});
    auto list2 = ZazChatsList::create(second, TKDFake::Handle{&h2});
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].context, 0);
    EXPECT_EQ(links[1].context, 0);
    FakeChat c1, c2;
    links[0].callbacks.onChatPlaced(0, TKDFake::Handle{&c1}, 0, -1);
    links[1].callbacks.onChatPlaced(0, TKDFake::Handle{&c2}, 0, -1);
    std::vector<std::string> log1, log2;
    ChatSpy s1(&log1), s2(&log2);
    list1->chats()[0]->addListener(&s1);
    list2->chats()[0]->addListener(&s2);
    FakeChatMessage m;
    links[1].callbacks.onNewMessage(0, 0, TKDFake::Handle{&m}, 8);
    EXPECT_TRUE(log1.empty());
    EXPECT_EQ(log2, std::vector<std::string>{"new 8"});
    EXPECT_EQ(static_cast<const void*>(list2->chats()[0]->handle()), static_cast<const void*>(&c2));
}
