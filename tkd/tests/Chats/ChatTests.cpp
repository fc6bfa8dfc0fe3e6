/*
 * Drives the chat model over hand-made native records and checks what it tells its listeners, the
 * application hooks and the native side. A test typically fills a FakeChat or installs a handler
 * for a native call, wraps the record in a ZazChat, acts on it, and then reads the counters or the
 * recorded calls. Work that the model puts off runs only when the test advances the scheduler: by
 * 0 for the next turn, by 1000 for the draft flag, by 3000 for a notice. Hooks and handlers often
 * refer to locals of the test, so they are of use only while that test runs.
 */
#include "ChatsFixture.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "TKD/Zaz/ZazUser.h"

using TKD::Zaz::ZazChat;

namespace {

// Keeps a counter for each callback, because the tests tell close relatives apart: a change of the
// unread state from a change of the count, and an edited draft from a replaced one.
struct Spy : TKD::Zaz::ZazChatListenerMixin {
    int state = 0, count = 0, editorChanged = 0, editorUpdated = 0, jump = 0;
    void onUnreadStateChanged() override { ++state; }
    void onUnreadCountChanged() override { ++count; }
    void onEditorStateChanged() override { ++editorChanged; }
    void onEditorStateUpdated() override { ++editorUpdated; }
    void onMsgJumpRequested() override { ++jump; }
};

} // namespace

class Chat : public ChatsFixture {
protected:
    // A chat of user 1 tagged "chat-7" whose notices are on and name "U<me>/<sender>", and a
    // message "hello" of user 2 to arrive in it.
    std::shared_ptr<ZazChat> noticeChat(FakeChat& native, FakeChatMessage& m)
    {
        native.me = 1;
        native.cid = "chat-7";
        hooks().chatNotifications = [] { return true; };
        hooks().userDisplayName = [](uint64_t me, uint64_t uid) { return QString("U%1/%2").arg(me).arg(uid); };
        m.ts = 99;
        m.from = 2;
        m.text = "hello";
        // The message is filled in but not tied to the chat; the test delivers it with
        // onNewMessage() when it wants the notice to start.
        return ZazChat::create(*ctx, TKDFake::Handle{&native});
    }
};

TEST_F(Chat, UnreadZeroThreeFiveZero)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    Spy spy;
    chat->addListener(&spy);
    int newUnread = 0, removedUnread = 0;
    hooks().onNewUnreadChat = [&](ZazChat&) { ++newUnread; };
    hooks().onRemovedUnreadChat = [&](ZazChat&) { ++removedUnread; };
    // Starting from 0, the state flips twice, at 3 and at the final 0, and each flip calls one of
    // the two hooks. The count changes three times, at 3, 5 and 0; the repeated 5 is silent.
    for (uint32_t n : {3u, 5u, 5u, 0u}) {
        native.unread = n;
        EXPECT_EQ(chat->calcUnreadMessages(), int32_t(n));
    }
    EXPECT_EQ(spy.state, 2);
    EXPECT_EQ(spy.count, 3);
    EXPECT_EQ(newUnread, 1);
    EXPECT_EQ(removedUnread, 1);
}

TEST_F(Chat, AChatUnreadAtConstructionCountsAsNewlyUnreadAndItsRemovalAsRead)
{
    FakeChat native;
    native.unread = 2;
    int newUnread = 0, removedUnread = 0;
    // The hooks have to be in place before the model is made, since the construction itself
    // reports the chat as newly unread.
    hooks().onNewUnreadChat = [&](ZazChat&) { ++newUnread; };
    hooks().onRemovedUnreadChat = [&](ZazChat&) { ++removedUnread; };
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    EXPECT_EQ(newUnread, 1);
    // The native count is still 2 here; it is the removal that makes the chat count as read.
    chat->onRemoved();
    EXPECT_EQ(removedUnread, 1);
    chat->onRemoved(); // once
    EXPECT_EQ(removedUnread, 1);
}

TEST_F(Chat, TypingText)
{
    // In the chat list a chat of type 1 and an SMS chat show a bare "Typing", while the same type
    // 1 chat outside the list names the user. With more than two typing, only the first is named
    // and the rest are counted, so 4 users give "Ann and 3 more". No users give an empty text.
    struct Case {
        int32_t type;
        int32_t sms;
        bool inChatList;
        uint32_t count;
        const char* expect;
    } cases[] = {
        {2, 0, false, 0, ""},
        {2, 0, true, 1, "Ann is typing"},
        {1, 0, true, 1, "Typing"},
        {1, 0, false, 1, "Ann is typing"},
        {2, 1, true, 1, "Typing"},
        {2, 0, false, 2, "Ann and Bob are typing"},
        {2, 0, true, 4, "Ann and 3 more are typing"},
    };
    // The native string records only point at these characters, so the strings are static and
    // outlive every handler call.
    static const std::string ann = "Ann", bob = "Bob";
    for (const Case& c : cases) {
        FakeChat native;
        native.type = c.type;
        native.sms = c.sms;
        const uint32_t n = c.count;
        TKD_FAKE_ON(tkd_zaz_chat_getTypingInfo, [n](void*) {
            znd_zaz_ChatTypingInfo info{};
            if (n >= 1) info.firstUserName = {ann.data(), 3, 0};
            if (n >= 2) info.secondUserName = {bob.data(), 3, 0};
            info.usersCount = n;
            return info;
        });
        auto chat = ZazChat::create(*ctx, TKDFake::Handle{&native});
        EXPECT_EQ(chat->typingText(c.inChatList), QString(c.expect)) << c.type << " " << c.count;
    }
    // The handler of the last case is still installed and would report four users, so the empty
    // text shows that a chat over a null handle does not take its answer from there.
    EXPECT_EQ(std::make_shared<ZazChat>(*ctx, nullptr)->typingText(), QString());
}

TEST_F(Chat, DisplayUsersPreferNamedMembersAndPutTheOwnUserLast)
{
    // The list stops at four. In the first row the named members 2, 4 and 6 come first in member
    // order, then the unnamed 3 fills the last place, and both the unnamed 5 and the own user 1
    // drop out. The own user shows only when there is room left, as in the second row.
    struct Case {
        std::vector<FakeMember> members;
        std::vector<uint64_t> expect;
    } cases[] = {
        {{{1, "Me"}, {2, "Ann"}, {3, ""}, {4, "Bob"}, {5, ""}, {6, "Cid"}}, {2, 4, 6, 3}},
        {{{2, "Ann"}, {1, "Me"}, {3, "Bob"}}, {2, 3, 1}},
        {{{1, "Me"}, {3, ""}}, {3, 1}},
        // A name of blanks is a name: only an empty one puts the member behind the named ones.
        {{{1, "Me"}, {2, " "}, {3, ""}, {4, "Ann"}}, {2, 4, 3, 1}},
    };
    for (const Case& c : cases) {
        FakeChat native;
        native.me = 1;
        setMembers(c.members);
        auto chat = ZazChat::create(*ctx, TKDFake::Handle{&native});
        std::vector<uint64_t> got;
        for (const auto& u : chat->displayUsers()) got.push_back(u.uid);
        EXPECT_EQ(got, c.expect);
        // Kept until the members change.
        setMembers({});
        EXPECT_EQ(chat->displayUsers().size(), c.expect.size());
        chat->onMembersChanged();
        EXPECT_TRUE(chat->displayUsers().empty());
    }
}

TEST_F(Chat, MembersAreLoadedUsersWithTheirIds)
{
    static const std::string photo = "https://pics.test/ann.png";
    FakeChat native;
    setMembers({{7, "Ann"}});
    TKD_FAKE_ON(tkd_zaz_user_info, [this](void* u) {
        tkd_zaz_UserInfo info{};
        // members is the fixture's native list here, not the local of the same name further down,
        // which holds the model's answer. Matching the address gives the name and picture to Ann's
        // native user and leaves other users blank.
        if (&members[0].user == u) {
            info.name = tkd_EString{members[0].name.data(), static_cast<int32_t>(members[0].name.size()), 0};
            info.avatar = tkd_EString{photo.data(), static_cast<int32_t>(photo.size()), 0};
        }
        return info;
    });
    auto chat = ZazChat::create(*ctx, TKDFake::Handle{&native});
    const auto members = chat->members();
    ASSERT_EQ(members.size(), 1u);
    ASSERT_TRUE(members[0].user);
    EXPECT_EQ(members[0].user->userId(), 7u);
    EXPECT_EQ(members[0].user->name(), "Ann");
    EXPECT_EQ(members[0].user->avatarUrl(), QString::fromStdString(photo)) << "the group avatar shows it";
    ASSERT_EQ(chat->displayUsers().size(), 1u);
    // The display list must carry the loaded user as well, not just the id and the name.
    EXPECT_EQ(chat->displayUsers()[0].user->avatarUrl(), QString::fromStdString(photo));
}

TEST_F(Chat, AMemberWithoutItsNativeUserReadsAsItsIdAndCountsAsNamed)
{
    FakeChat native;
    native.me = 1;
    // This member has an id but no native user, so its name falls back to the id. Member 6 below
    // is the contrast: it has a user with an empty name and therefore stays unnamed.
    FakeMember lost{5, "", nullptr, 0, true};
    FakeMember assistant{0, "", nullptr, 0, true};
    setMembers({{1, "Me"}, lost, {6, ""}, {7, "Ann"}, assistant});
    auto chat = ZazChat::create(*ctx, TKDFake::Handle{&native});
    const auto members = chat->members();
    ASSERT_EQ(members.size(), 5u);
    ASSERT_TRUE(members[1].user);
    EXPECT_EQ(members[1].user->name(), "#5");
    EXPECT_EQ(members[1].name, "#5");
    EXPECT_EQ(members[4].name, "Tallik Assistant") << "the assistant keeps its name";
    std::vector<uint64_t> shown;
    for (const auto& u : chat->displayUsers()) shown.push_back(u.uid);
    // "#5", Ann and the assistant with id 0 count as named and keep their member order, and the
    // unnamed 6 follows. That fills the four places, so the own user 1 is left out.
    EXPECT_EQ(shown, (std::vector<uint64_t>{5, 7, 0, 6}));
    // Reused, they are loaded again and keep their names.
    EXPECT_EQ(chat->displayUsers()[0].name, "#5");
}

TEST_F(Chat, DraftFlagOfTheSelectedChatHoldsUnlessForced)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    std::shared_ptr<ZazChat> selected = chat;
    // The hook reads selected by reference, so resetting that variable later changes the selection
    // without installing a new hook.
    hooks().selectedChat = [&] { return selected; };
    chat->setEditorText("draft");
    EXPECT_FALSE(chat->draftFlag());
    EXPECT_EQ(fake().count("tkd_zaz_chat_setDraftFlag"), 0u);
    // The argument forces the update; without it the flag of the selected chat stays as it is,
    // even with text in the editor.
    chat->fixUpDraftFlag(true);
    EXPECT_TRUE(chat->draftFlag());
    EXPECT_EQ(fake().last("tkd_zaz_chat_setDraftFlag")->args[1], "1");
    // Selection moves on: one second later the previous chat's flag follows its draft.
    chat->editorState()->reset();
    // From here on the hook answers no chat. While the chat still counted as selected, an unforced
    // fix-up would leave its flag alone.
    selected.reset();
    // Takes the chat that was left and the one now selected, here none. The draft was emptied
    // directly in the editor state, so the flag stays up until this delayed fix-up compares the
    // two.
    ZazChat::scheduleDraftFixUp(*ctx, chat, nullptr);
    scheduler->advance(999);
    EXPECT_TRUE(chat->draftFlag());
    scheduler->advance(1);
    EXPECT_FALSE(chat->draftFlag());
    EXPECT_EQ(fake().last("tkd_zaz_chat_setDraftFlag")->args[1], "0");
}

TEST_F(Chat, EditorStateSetterTellsOneTurnLaterAndNotAfterRemoval)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    Spy spy;
    chat->addListener(&spy);
    chat->setEditorText("a");
    EXPECT_EQ(spy.editorChanged, 0);
    // Setting the text only queues the callback, and this turn delivers it.
    scheduler->advance(0);
    EXPECT_EQ(spy.editorChanged, 1);
    chat->setEditorText("b");
    // The callback for "b" is still queued at this point, and the removal has to keep it from
    // reaching the listeners: the count stays at 1 after the turn.
    chat->onRemoved();
    scheduler->advance(0);
    EXPECT_EQ(spy.editorChanged, 1);
    // Replacing the whole state goes out through the other callback, at once and without a turn,
    // and does so even after the removal.
    chat->setEditorState(std::make_shared<TKD::Zaz::ZazMsgEditorState>());
    EXPECT_EQ(spy.editorUpdated, 1);
}

TEST_F(Chat, EditorResetKeepsTheForwardMessage)
{
    TKD::Zaz::ZazMsgEditorState state;
    state.text = "x";
    state.replyTarget = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, nullptr);
    // A model over a null handle is enough, because what counts is whether a forward message is
    // set and not whether it can be loaded.
    state.forwardMessage = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, nullptr);
    state.reset();
    EXPECT_TRUE(state.text.isEmpty());
    EXPECT_EQ(state.replyTarget, nullptr);
    // Only the forward message is left after the reset, and by itself it makes the state count as
    // not empty.
    EXPECT_TRUE(state.isNotEmpty());
    state.forwardMessage.reset();
    state.editTarget = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, nullptr);
    state.mentions.push_back({5, 0, 3});
    EXPECT_FALSE(state.isNotEmpty()); // the edit target and mentions do not count
}

TEST_F(Chat, PstnPeerPhoneNumberOnlyForSmsChats)
{
    FakeChat sms, other;
    sms.sms = 1;
    // The phone number lies in the low bits, with one more bit set far above it. The model has to
    // strip that bit, or the digits would not read 15551234567.
    sms.peer = (uint64_t(1) << 56) | 15551234567ull;
    // The same peer value in a chat without the SMS flag must give an empty number, so the flag
    // decides and not the shape of the value.
    other.peer = sms.peer;
    EXPECT_EQ(ZazChat::byImpl(*ctx, TKDFake::Handle{&sms})->pstnPeerPhoneNumber(), QString("15551234567"));
    EXPECT_EQ(ZazChat::byImpl(*ctx, TKDFake::Handle{&other})->pstnPeerPhoneNumber(), QString());
}

TEST_F(Chat, RemovingAFailedMessageWithoutNativeMessageStillFixesTheDraft)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    chat->editorState(std::make_shared<TKD::Zaz::ZazMsgEditorState>());
    // Written straight into the state, past setEditorText(), so only the removal below can have
    // raised the draft flag.
    chat->editorState()->text = "keep";
    chat->removeFailedMessage(std::make_shared<TKD::Zaz::ZazMessage>(*ctx, nullptr));
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 0u);
    EXPECT_TRUE(chat->draftFlag());
}

TEST_F(Chat, RemovingAFailedMessageDetachesItsModel)
{
    FakeChat native;
    FakeChatMessage failed;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    auto message = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, TKDFake::Handle{&failed});
    // The caller keeps its shared model through this call; what is taken away is the handle inside
    // it.
    chat->removeFailedMessage(message);
    EXPECT_EQ(fake().count("tkd_zaz_chat_removeFailedMessage"), 1u);
    // The native side has dropped the message: a screen still holding the model reaches nothing.
    EXPECT_EQ(message->handle(), nullptr);
    EXPECT_FALSE(message->load());
}

TEST_F(Chat, LastMessageComesLoadedWithTheGivenRunsOption)
{
    FakeChat native;
    FakeChatMessage newest{.ts = uint64_t(7) << 32, .from = 2, .text = "hi"};
    TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [&](void*) -> void* { return &newest; });
    std::vector<int32_t> runs;
    // Notes the option of each native read, so the test sees both how often a message is read and
    // with which value.
    TKD_FAKE_ON(tkd_zaz_msg_info, [&](void* m, int32_t withRuns) {
        runs.push_back(withRuns);
        auto* f = static_cast<FakeChatMessage*>(m);
        tkd_zaz_MsgInfo info{};
        info.ts = f->ts;
        info.party = f->from;
        info.text = tkd_EString{f->text.data(), static_cast<int32_t>(f->text.size()), 0};
        return info;
    });
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    for (bool withRuns : {true, false}) {
        SCOPED_TRACE(withRuns);
        runs.clear();
        auto last = chat->lastMessage(withRuns);
        EXPECT_EQ(last->text, QString("hi"));
        EXPECT_EQ(last->fromUid, 2u);
        // Exactly one entry: lastMessage() reads the message itself, once, so the text and the
        // sender are there without a load() by the caller.
        EXPECT_EQ(runs, std::vector<int32_t>{withRuns ? 1 : 0});
    }
}

TEST_F(Chat, LiveMessageNotice)
{
    // A notice needs a message from somebody else, notifications switched on, a chat that is not
    // muted, and a message still unread when the notice is due. A mention of the own user
    // overrides the mute, as the fourth row shows, but a message read in the meantime stays silent
    // even with a mention.
    struct Case {
        const char* name;
        uint64_t from;
        int32_t muted;
        bool mentionsMe;
        bool notificationsOn;
        int32_t readBeforeNotice;
        bool shown;
    } cases[] = {
        {"from a peer", 2, 0, false, true, 0, true},
        {"own message", 1, 0, false, true, 0, false},
        {"muted", 2, 1, false, true, 0, false},
        {"muted, mentions me", 2, 1, true, true, 0, true},
        {"notifications off", 2, 0, false, false, 0, false},
        {"read meanwhile (the chat on screen marks it read)", 2, 0, true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record lives for one pass only. Each pass advances the full 3000, so the notice has
        // been dealt with before the record goes away.
        FakeChat native;
        native.me = 1;
        native.muted = c.muted;
        native.cid = "chat-7";
        auto chat = ZazChat::create(*ctx, TKDFake::Handle{&native});
        hooks().chatNotifications = [&] { return c.notificationsOn; };
        hooks().userDisplayName = [](uint64_t me, uint64_t uid) { return QString("U%1/%2").arg(me).arg(uid); };
        FakeChatMessage m;
        m.ts = 99;
        m.from = c.from;
        m.text = "hello";
        if (c.mentionsMe) m.pieces.push_back({5, 3, 1});
        // The log of calls runs on from case to case, so each case compares with the count at its
        // own start.
        const size_t before = fake().count("tkd_showNotification");
        chat->onNewMessage(TKDFake::Handle{&m}, ZazChat::kFlagLive);
        // Set after the message has arrived, so the last row passes only if the read state is
        // looked at later than the arrival.
        native.readTs = c.readBeforeNotice;
        // One step short of the three seconds nothing may show; the next single step brings the
        // notice or drops it.
        scheduler->advance(2999);
        EXPECT_EQ(fake().count("tkd_showNotification"), before);
        scheduler->advance(1);
        EXPECT_EQ(fake().count("tkd_showNotification"), before + (c.shown ? 1 : 0));
        if (c.shown) {
            EXPECT_EQ(fake().last("tkd_showNotification")->args,
                      (std::vector<std::string>{"\"U1/2\"", "\"hello\"", "\"chat-7\""}));
        }
    }
}

TEST_F(Chat, LiveMessageNoticeShowsTheMessageAsItArrived)
{
    FakeChat native;
    FakeChatMessage m;
    auto chat = noticeChat(native, m);
    const size_t before = fake().count("tkd_showNotification");
    const size_t reads = fake().count("tkd_zaz_msg_info");
    chat->onNewMessage(TKDFake::Handle{&m}, ZazChat::kFlagLive);
    // The message is read once, on arrival. The same number is expected again after the notice,
    // which shows that nothing is read a second time when it is due.
    EXPECT_EQ(fake().count("tkd_zaz_msg_info"), reads + 1);
    // The native message changes before the notice is due (an edit, another sender's record).
    m.text = "edited meanwhile";
    // 1 is also the own user of this chat. If the sender were read again when the notice is due,
    // the message would pass for an own one and no notice would show.
    m.from = 1;
    scheduler->advance(3000);
    EXPECT_EQ(fake().count("tkd_zaz_msg_info"), reads + 1);
    ASSERT_EQ(fake().count("tkd_showNotification"), before + 1);
    EXPECT_EQ(fake().last("tkd_showNotification")->args,
              (std::vector<std::string>{"\"U1/2\"", "\"hello\"", "\"chat-7\""}));
}

TEST_F(Chat, LiveMessageNoticeOfAChatRemovedMeanwhileStillShows)
{
    FakeChat native;
    FakeChatMessage m;
    auto chat = noticeChat(native, m);
    const size_t before = fake().count("tkd_showNotification");
    chat->onNewMessage(TKDFake::Handle{&m}, ZazChat::kFlagLive);
    // The removal does not cancel the notice. Sender and text were kept on arrival, while the own
    // user and the chat tag are asked for only when the notice is due, and by then the chat has
    // lost its handle.
    chat->onRemoved();
    chat.reset(); // nothing but the pending notice holds the model now
    scheduler->advance(3000);
    ASSERT_EQ(fake().count("tkd_showNotification"), before + 1);
    // Over the null handle the chat answers its defaults: no own user, no chat tag.
    EXPECT_EQ(fake().last("tkd_showNotification")->args, (std::vector<std::string>{"\"U0/2\"", "\"hello\"", "\"\""}));
}

TEST_F(Chat, JumpToAMessageStoresTheScrollPosition)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    Spy spy;
    chat->addListener(&spy);
    chat->jumpToMessageId(5); // not found
    EXPECT_EQ(spy.jump, 0);
    FakeChatMessage m;
    // From now on any id finds this message, so the same call that was just ignored goes through
    // and tells the listeners.
    TKD_FAKE_ON(tkd_zaz_chat_findMessage, [&m](void*, uint64_t) -> void* { return &m; });
    chat->jumpToMessageId(5);
    EXPECT_EQ(spy.jump, 1);
    ASSERT_TRUE(chat->scrollPosition());
    // The model holds the native message type and the test its own record, so both are compared as
    // plain addresses.
    EXPECT_EQ(static_cast<const void*>(chat->scrollPosition()->message), static_cast<const void*>(&m));
    EXPECT_EQ(chat->scrollPosition()->itemPosition, -1);
}

TEST_F(Chat, SimpleSendsReportTheNewMessageAndForceTheDraftFlag)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    std::vector<uint32_t> flags;
    // The Spy above has no callback for new messages, so this one collects the flags that the
    // model passes along with them.
    struct FlagSpy : TKD::Zaz::ZazChatListenerMixin {
        std::vector<uint32_t>* out;
        void onNewMessage(ZazChat&, tkd_zaz_msg*, uint32_t f) override { out->push_back(f); }
    } spy;
    spy.out = &flags;
    chat->addListener(&spy);
    FakeChatMessage made;
    TKD_FAKE_ON(tkd_zaz_chat_sendMessage, [&made](void*, void*) -> void* { return &made; });
    TKD_FAKE_ON(tkd_zaz_chat_forwardMessage, [&made](void*, void*, void*) -> void* { return &made; });
    std::shared_ptr<ZazChat> selected = chat;
    hooks().selectedChat = [&] { return selected; };
    // The chat is selected, so typing alone leaves the draft flag down. This makes the later check
    // depend on the send.
    chat->setEditorText("typed");
    chat->sendMessage("hi");
    EXPECT_EQ(fake().last("tkd_zaz_chat_sendMessage")->args[1], "\"hi\"");
    EXPECT_TRUE(chat->draftFlag());              // forced although selected
    chat->resendMessage(TKDFake::Handle{&made}); // the native side answers no message
    auto message = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, TKDFake::Handle{&made});
    chat->forwardMessage(message, nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_chat_forwardMessage")->args[2], "null");
    // Three sends but two reports: the resend has no handler, gets no message back and therefore
    // announces nothing.
    EXPECT_EQ(flags, (std::vector<uint32_t>{20, 20}));
}

TEST_F(Chat, MarkAsReadRecountsOneTurnLater)
{
    FakeChat native;
    native.unread = 2;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    native.unread = 0;
    // The recount is only queued. The model goes on answering the 2 it took at construction,
    // although the native count is already 0, until the next turn.
    chat->markAsReaded();
    EXPECT_EQ(chat->unreadCount(), 2);
    scheduler->advance(0);
    EXPECT_EQ(chat->unreadCount(), 0);
}

TEST_F(Chat, ReadMarkVectorsAreCopiedAndAlwaysFreed)
{
    FakeChat native;
    auto chat = ZazChat::byImpl(*ctx, TKDFake::Handle{&native});
    // The repeated 4 tells the two forms apart: the list keeps order and duplicates as given,
    // while the set reduces them to 2 and 4.
    static const uint64_t ids[] = {4, 2, 4};
    int vec = 0;
    TKD_FAKE_ON(tkd_zaz_chat_getLRMMembers, [&vec](void*, uint64_t) {
        return tkd_zaz_UserIDVector{TKDFake::Handle{&vec}, ids, 3, 0};
    });
    TKD_FAKE_ON(tkd_zaz_chat_getReadedMembers, [&vec](void*, uint64_t) {
        // An empty result still comes with a handle, so it has to be freed like a full one.
        return tkd_zaz_UserIDVector{TKDFake::Handle{&vec}, nullptr, 0, 0};
    });
    EXPECT_EQ(chat->lrmMemebrsFor(1), (std::vector<uint64_t>{4, 2, 4}));
    EXPECT_EQ(chat->lrmMemebrsSetFor(1), (std::set<uint64_t>{2, 4}));
    EXPECT_TRUE(chat->readedMemebrsFor(1).empty());
    // Two reads of the first kind and one of the second, each freed once, the empty one included.
    EXPECT_EQ(fake().count("tkd_zaz_destroyUIDSVector"), 3u);
    EXPECT_TRUE(std::make_shared<ZazChat>(*ctx, nullptr)->lrmMemebrsFor(1).empty());
    // A chat over a null handle gets no vector from the native side, so the count of frees must
    // not move.
    EXPECT_EQ(fake().count("tkd_zaz_destroyUIDSVector"), 3u);
}

TEST_F(Chat, DisplayNameAndCallsByKind)
{
    static const std::string native = "Native name";
    TKD_FAKE_ON(tkd_zaz_chat_displayName, [](void*) { return tkd_EString{native.data(), int32_t(native.size()), 0}; });
    uint64_t group = 0;
    // Read by reference, so the same chat model can gain a group halfway through the test. A group
    // id of 0 leaves it with its native name; 9 makes the name come from the group hook.
    TKD_FAKE_ON(tkd_zaz_chat_groupId, [&group](void*) { return group; });
    int32_t admin = 0;
    TKD_FAKE_ON(tkd_zaz_chat_isMeAdminInChat, [&admin](void*) { return admin; });
    hooks().groupDisplayName = [](uint64_t id) { return QString("Group %1").arg(id); };
    FakeChat plain, channel;
    // A chat of type 3 lets only an admin start a call, while the plain chat allows it with the
    // admin answer still at 0.
    channel.type = 3;
    auto a = ZazChat::byImpl(*ctx, TKDFake::Handle{&plain});
    EXPECT_EQ(a->displayName(), QString("Native name"));
    group = 9;
    EXPECT_EQ(a->displayName(), QString("Group 9"));
    EXPECT_TRUE(a->hasGroup());
    EXPECT_TRUE(a->canStartCall());
    auto c = ZazChat::byImpl(*ctx, TKDFake::Handle{&channel});
    EXPECT_FALSE(c->canStartCall());
    admin = 1;
    EXPECT_TRUE(c->canStartCall());
    // The native name handler is still installed, yet without a handle the name is empty.
    EXPECT_EQ(std::make_shared<ZazChat>(*ctx, nullptr)->displayName(), QString());
}
