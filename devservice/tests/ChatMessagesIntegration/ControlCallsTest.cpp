// The control calls that act as the service or another user: injected messages of every kind,
// the wallet change, the assistant chat of an account and a room started for its members.
#include "MessagesSupport.h"

#include "DevService/Chat/Control.h"

namespace {

using namespace MessagesTest;
using DevService::Chat::Injection;

using ControlCalls = ChatFixture;

// Packs one mention the way entry 105 carries it: 8 bytes of user id, 4 of start and 4 of length,
// 16 bytes in all and little-endian. The expected bytes are built here by hand, so a change of
// field order or width in the service fails the test.
std::string mentionRecord(uint64_t user, uint32_t start, uint32_t length)
{
    return le64(user) + le32(start) + le32(length);
}

// Runs four kinds of injection through one loop: each must reach both sessions of alice and the
// one of bob with its text, metadata and mentions intact. The history is then read twice, by a
// client and by the control call, and must agree with what was sent.
TEST_F(ControlCalls, InjectedMessagesReachEveryMemberSessionAndStayInTheHistory)
{
    struct Case {
        const char* name;
        Injection in;
        std::string mentions;
    };
    Injection plain;
    plain.text = "see https://example.com/page";
    Injection mention;
    mention.text = "hi @bob";
    // In "hi @bob" the mention starts at offset 3, the @ sign, and covers the 4 characters of
    // "@bob".
    mention.mentions = {{bob, 3, 4}};
    Injection poll;
    poll.text = "Lunch?";
    poll.meta = R"({"type":16,"question":"Lunch?","options":["yes","no"]})";
    Injection attachment;
    attachment.meta = R"({"type":2,"files":[{"name":"a.png","size":1024,"width":40,"height":20}]})";
    attachment.appMeta = R"({"urls":[{"url":"https://example.com/page","title":"Page"}]})";
    const Case cases[] = {
        {"a link in the text", plain, ""},
        {"a mention", mention, mentionRecord(bob, 3, 4)},
        {"message metadata", poll, ""},
        {"an attachment with application metadata", attachment, ""},
    };
    std::vector<std::string> sent;
    // Takes a copy of the row, because sender and recipient are filled in below and the table
    // itself is const.
    for (Case k : cases) {
        SCOPED_TRACE(k.name);
        k.in.sender = bob;
        // No chat is set, so the private chat has to follow from sender and recipient; the history
        // request for (alice, bob) below confirms it.
        k.in.recipient = alice;
        const uint64_t stamp = svc->chat->control().inject(k.in);
        EXPECT_GT(stamp, 0u);
        // bob's own session is in the list too: an injected message was not typed there, so his
        // client has to learn of it like the others.
        for (ChatClient* c : {a.get(), a2.get(), b.get()}) {
            auto m = c->take(18);
            ASSERT_TRUE(m);
            EXPECT_EQ(get64(*m, 48), bob) << "the sender";
            EXPECT_EQ(get64(*m, 56), stamp);
            // text() gives an empty string for an absent entry, so these comparisons also cover
            // rows without text, metadata or mentions. They cannot tell a missing entry from an
            // empty one.
            EXPECT_EQ(text(*m, 15), k.in.text);
            EXPECT_EQ(text(*m, 16), k.in.meta);
            EXPECT_EQ(text(*m, 64), k.in.appMeta);
            EXPECT_EQ(text(*m, 105), k.mentions);
        }
        sent.push_back(k.in.text);
    }
    // The limit of 10 is above the four messages sent, so one page holds them all. The attachment
    // has no text and counts as an empty string in both lists.
    const Answer h = history(*a, 1, Body().chat(22, alice, bob).u32(21, 10).b);
    EXPECT_EQ(h.texts(), sent);
    std::vector<std::string> stored;
    for (const auto& m : svc->chat->control().history(UCP::ChatID{alice, bob})) stored.push_back(m.body);
    EXPECT_EQ(stored, sent);
    // A chat that has no messages gives an empty list, not an exception.
    EXPECT_TRUE(svc->chat->control().history(UCP::ChatID{alice, alice + 1000}).empty());
}

// Each row breaks one condition of inject() and expects std::invalid_argument at the caller.
TEST_F(ControlCalls, InjectionsOutsideAChatOfTheSenderAreRefused)
{
    struct Case {
        const char* name;
        UCP::ChatID chat;
        uint64_t sender, recipient;
    };
    const uint64_t carol = svc->id("carol");
    // The first two rows leave the chat empty and rely on the recipient; the other three name a
    // chat and pass recipient 0. In the room id the shift binds before the |, so 2 lands in the
    // bits from 60 up and 77 in the low ones.
    const Case cases[] = {
        {"a chat with oneself", {}, alice, alice},
        {"an unknown sender", {}, 999999, alice},
        {"user 0 in a chat of two users", {alice, bob}, 0, 0},
        {"a sender who is not a member", {alice, bob}, carol, 0},
        {"an unknown room", {UCP::ChatID{uint64_t(2) << 60 | 77, 5}}, alice, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Injection in;
        in.chat = k.chat;
        in.sender = k.sender;
        in.recipient = k.recipient;
        in.text = "x";
        EXPECT_THROW(svc->chat->control().inject(in), std::invalid_argument);
    }
    // One check after the loop covers all rows: a packet that any of them had sent to bob would be
    // read before the ping answer.
    EXPECT_TRUE(nothingElse(*b));
}

TEST_F(ControlCalls, AWalletChangeIsStoredAndAnnouncedToTheAccountsSessionsOnly)
{
    DevService::Chat::Wallet w;
    w.balance = 1234500000;
    w.autoTopUpAmount = 2000;
    svc->chat->control().walletChanged(alice, w);
    // Reads the balance back through the service's own interface, so the change must have been
    // stored and not just announced.
    EXPECT_EQ(svc->chat->serviceApi().wallet(alice).balance, w.balance);
    for (ChatClient* c : {a.get(), a2.get()}) {
        auto ev = c->take(44);
        ASSERT_TRUE(ev);
        // The packet is checked for its event code at offset 16 alone; the new balance is not
        // compared here.
        EXPECT_EQ(get32(*ev, 16), DevService::Chat::Control::kWalletChangedEvent);
    }
    EXPECT_TRUE(nothingElse(*b));
}

// The first call makes the chat and writes its greeting; a later call must find that chat and drop
// its text. Injections into the chat still work afterwards.
TEST_F(ControlCalls, TheAssistantChatIsMadeOnceWithAMessageOfUserZero)
{
    auto& control = svc->chat->control();
    const UCP::ChatID id = control.assistantChat(alice, "Hello from the assistant");
    // User 0 comes first in the pair. The same order is used in the packets (offsets 16 and 24)
    // and in the history request further down.
    EXPECT_EQ(id, (UCP::ChatID{0, alice}));
    for (ChatClient* c : {a.get(), a2.get()}) {
        auto m = c->take(18);
        ASSERT_TRUE(m);
        EXPECT_EQ(get64(*m, 16), 0u);
        EXPECT_EQ(get64(*m, 24), alice);
        EXPECT_EQ(get64(*m, 48), 0u) << "written by user 0";
        EXPECT_EQ(text(*m, 15), "Hello from the assistant");
    }
    // The text "again" must vanish: it may not show up as a packet now, nor in the history at the
    // end.
    EXPECT_EQ(control.assistantChat(alice, "again"), id);
    EXPECT_TRUE(nothingElse(*a)) << "a second call adds nothing";
    EXPECT_TRUE(nothingElse(*b));

    // The account reads it like any chat; the assistant may write again.
    Injection more;
    // Neither sender nor recipient is set: the chat id alone is enough for this injection.
    more.chat = id;
    more.text = "Second tip";
    control.inject(more);
    ASSERT_TRUE(a->take(18));
    const Answer h = history(*a, 1, Body().chat(22, 0, alice).u32(21, 10).b);
    EXPECT_EQ(h.texts(), (std::vector<std::string>{"Hello from the assistant", "Second tip"}));
}

TEST_F(ControlCalls, ARoomStartedForUsersReachesTheirSessionsAndTakesTheirMessages)
{
    auto& control = svc->chat->control();
    // alice starts the room and is also in the member list, so the call has to cope with the
    // starter being named twice.
    const UCP::ChatID room = control.room(alice, {bob, alice}, "Team room");
    EXPECT_FALSE(room.isPrivate());
    for (ChatClient* c : {a.get(), a2.get(), b.get()}) {
        auto state = c->take(13);
        ASSERT_TRUE(state) << "every member's session learns the room";
        EXPECT_EQ(get64(*state, 16), room.first);
        EXPECT_EQ(get64(*state, 24), room.second);
        // Entries of this packet start at offset 64, not at the 96 that text() assumes for
        // messages, hence the explicit third argument.
        EXPECT_EQ(text(*state, 3, 64), "Team room");
        // A member takes 24 bytes, so two members make 48; listing alice twice would give 72.
        EXPECT_EQ(text(*state, 50, 64).size(), 2u * 24) << "the starter once and bob";
    }
    Injection in;
    in.chat = room;
    in.sender = bob;
    in.text = "In the room";
    control.inject(in);
    // Taking the message from every session also leaves bob's with nothing outstanding, which the
    // last check of this test needs.
    for (ChatClient* c : {a.get(), a2.get(), b.get()}) ASSERT_TRUE(c->take(18));
    ASSERT_EQ(control.history(room).size(), 1u);
    EXPECT_EQ(control.history(room)[0].body, "In the room");

    // One unknown user refuses the whole room.
    EXPECT_THROW(control.room(alice, {999999}, "Nobody"), std::invalid_argument);
    EXPECT_TRUE(nothingElse(*b)) << "a refused room tells no one";
}

} // namespace
