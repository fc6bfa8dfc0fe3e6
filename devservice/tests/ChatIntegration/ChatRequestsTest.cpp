// The chat server's requests over a real loopback TLS connection: messages, rooms, history,
// user data and lookups, with hand-written packet bytes.
#include "ChatTestSupport.h"
#include "DevService/Chat/Control.h"

#include <optional>
#include <utility>

namespace {

using namespace ChatTest;
using namespace std::chrono_literals;

// The fixed part of a room packet: chat identifier, chat index, then zeros up to the given size.
std::string roomFixed(uint64_t first, uint64_t second, size_t fixed)
{
    // The identifier and index take 8 + 8 + 4 = 20 bytes, so fixed must be at least 20 or the
    // subtraction wraps. Callers overwrite some of the zeros with replace(); a body offset is 16
    // less than the offset in the whole packet, so a member put at 24 is read back at 40.
    return le64(first) + le64(second) + le32(0xFFFFFFFF) + std::string(fixed - 20, '\0');
}

// The owner starts the room "Team" with one member; the room's chat identifier from the Ok, or none.
std::optional<std::pair<uint64_t, uint64_t>> startTeamRoom(ChatClient& owner, uint64_t member)
{
    Body start;
    // The room has no identifier yet, so its 16 bytes are zero. With the index and 28 more zeros
    // the fixed part is 48 bytes long, and the entries follow it.
    start.zeros(16).raw(le32(0xFFFFFFFF)).zeros(28).str(3, "Team");
    // Entry 75 describes the member: a length byte of 24, then three 8-byte numbers, the user id
    // and two zeros.
    start.raw(le32(75 | 1u << 24) + std::string(1, 24) + le64(member) + le64(0) + le64(0));
    owner.write(packet(13, 0, 1, start.b));
    auto ok = owner.take(1);
    if (!ok) return std::nullopt;
    const std::vector<Entry> es = entries(*ok, 16);
    const Entry* id = find(es, 22);
    if (!id) return std::nullopt;
    // Entry 22 holds the identifier as two 8-byte halves, which later room packets must repeat in
    // this order.
    return std::make_pair(get64(id->value, 0), get64(id->value, 8));
}

// Follows one room through join, history share, subject change, leave and kick. Versions rise by
// one with each membership or subject change: join 2, subject 3, leave 4, kick 5. The share in
// between uses none up. Each step takes its packets and its Ok before the next begins, so a later
// check does not meet an earlier step's packet.
TEST(ChatServer, RoomMembershipChangesReachEveryMemberWithRisingVersions)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob"), carol = svc.id("carol");
    ChatClient a(svc.server), b(svc.server), c(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    c.login("/chat", "carol", svc.token("carol"));

    const auto room = startTeamRoom(a, bob);
    ASSERT_TRUE(room);
    const auto [r1, r2] = *room;
    ASSERT_TRUE(b.take(13)) << "bob learns the room";
    ASSERT_TRUE(a.take(13));

    // Join carol (alice acts).
    a.write(packet(14, 0, 2, roomFixed(r1, r2, 80).replace(24, 8, le64(carol))));
    // Carol is in the list too: the joined user hears of the join like the older members.
    for (ChatClient* x : {&a, &b, &c}) {
        auto j = x->take(14);
        ASSERT_TRUE(j);
        EXPECT_EQ(get64(*j, 40), carol);
        EXPECT_EQ(get64(*j, 56), alice) << "actor";
        EXPECT_EQ(get64(*j, 72), 2u) << "version";
    }
    auto state = c.take(13);
    ASSERT_TRUE(state) << "the new member gets the room state";
    const std::string members = find(entries(*state, 64), 50)->value;
    // Three members of 24 bytes each.
    ASSERT_EQ(members.size(), 72u);
    ASSERT_TRUE(a.take(1));

    // Alice shares the history with carol: the others hear who shared it with whom, when, and
    // carol's new joined value, alice's own.
    auto joinedOf = [&](uint64_t user) {
        // Each record starts with the user id, with the joined value 8 bytes in. A user who is not
        // listed gives 0.
        for (size_t off = 0; off + 24 <= members.size(); off += 24)
            if (get64(members, off) == user) return get64(members, off + 8);
        return uint64_t{0};
    };
    // The share is to give carol alice's joined value. If the two were equal already, the check
    // below would prove nothing.
    ASSERT_LT(joinedOf(alice), joinedOf(carol));
    // The member to share with goes to body offset 32, which is 48 in the packet, because 40 holds
    // the sharer in what the others receive.
    a.write(packet(42, 0, 20, roomFixed(r1, r2, 72).replace(32, 8, le64(carol))));
    for (ChatClient* x : {&b, &c}) {
        auto sh = x->take(42);
        ASSERT_TRUE(sh);
        EXPECT_EQ(get64(*sh, 40), alice) << "sharer";
        EXPECT_EQ(get64(*sh, 48), carol) << "member";
        EXPECT_NE(get64(*sh, 56), 0u) << "time";
        EXPECT_EQ(get64(*sh, 64), joinedOf(alice)) << "carol's new joined value";
    }
    ASSERT_TRUE(a.take(1));

    // Subject.
    a.write(packet(17, 0, 3, roomFixed(r1, r2, 48) + Body().str(14, "Team 2").b));
    for (ChatClient* x : {&a, &b, &c}) {
        auto u = x->take(17);
        ASSERT_TRUE(u);
        // The version sits at 48 here, not at 72 as in a join; its place depends on the packet
        // type.
        EXPECT_EQ(get64(*u, 48), 3u);
        EXPECT_EQ(find(entries(*u, 64), 14)->value, "Team 2");
    }
    ASSERT_TRUE(a.take(1));

    // Carol leaves: everyone, carol included, hears it.
    c.write(packet(16, 0, 4, roomFixed(r1, r2, 48)));
    for (ChatClient* x : {&a, &b, &c}) {
        auto l = x->take(16);
        ASSERT_TRUE(l);
        EXPECT_EQ(get64(*l, 40), carol);
        // A leave names no separate actor, so the version stands at 56, where a join or kick has
        // the actor.
        EXPECT_EQ(get64(*l, 56), 4u);
    }
    ASSERT_TRUE(c.take(1));

    // Alice kicks bob; bob, no longer a member, cannot kick her.
    a.write(packet(15, 0, 5, roomFixed(r1, r2, 64).replace(24, 8, le64(bob))));
    // Carol has left and is not waited on, but bob must still hear of his own removal.
    for (ChatClient* x : {&a, &b}) {
        auto k = x->take(15);
        ASSERT_TRUE(k);
        EXPECT_EQ(get64(*k, 40), bob);
        EXPECT_EQ(get64(*k, 56), alice);
        EXPECT_EQ(get64(*k, 72), 5u);
    }
    b.write(packet(15, 0, 6, roomFixed(r1, r2, 64).replace(24, 8, le64(alice))));
    auto err = b.take(2);
    ASSERT_TRUE(err);
    // The error carries the id of the refused request, which ties it to this kick and not to an
    // earlier packet.
    EXPECT_EQ(ridOf(*err), 6u);
    EXPECT_EQ(find(entries(*err, 16), 1)->num(), 403u);
}

TEST(ChatServer, OnlyAnAdminOfTheRoomKicksAMember)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob"), carol = svc.id("carol");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    const auto room = startTeamRoom(a, bob);
    ASSERT_TRUE(room);
    const auto [r1, r2] = *room;
    // Carol has no connection in this test: a user can be added to a room while offline.
    a.write(packet(14, 0, 2, roomFixed(r1, r2, 80).replace(24, 8, le64(carol))));
    ASSERT_TRUE(a.take(1));

    // Bob is a member, not an admin: refused, carol stays.
    b.write(packet(15, 0, 3, roomFixed(r1, r2, 64).replace(24, 8, le64(carol))));
    auto err = b.take(2);
    ASSERT_TRUE(err);
    EXPECT_EQ(find(entries(*err, 16), 1)->num(), 403u);
    // The text is checked as well as the code, since the test above gets the same 403 for someone
    // who is no longer a member.
    EXPECT_EQ(find(entries(*err, 16), 2)->value, "Not an admin of the room");

    // Named an admin, he may.
    svc.chat->control().setAdmin(UCP::ChatID{r1, r2}, bob, true);
    // The same request as before under a new id, so the admin role is the only thing that can have
    // changed the answer.
    b.write(packet(15, 0, 4, roomFixed(r1, r2, 64).replace(24, 8, le64(carol))));
    auto kick = b.take(15);
    ASSERT_TRUE(kick);
    EXPECT_EQ(get64(*kick, 40), carol);
    EXPECT_EQ(get64(*kick, 56), bob) << "actor";
    (void)alice;
}

TEST(ChatServer, RoomHistoryReplaysMembershipEventsBetweenTheMessages)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t bob = svc.id("bob"), carol = svc.id("carol");
    ChatClient a(svc.server), c(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    c.login("/chat", "carol", svc.token("carol"));
    const auto room = startTeamRoom(a, bob);
    ASSERT_TRUE(room);
    // Plain variables instead of a structured binding, which lambdas cannot capture before C++20.
    const uint64_t r1 = room->first, r2 = room->second; // captured below

    uint32_t next = 10;
    std::vector<uint64_t> stamps;
    // Sends one message from alice and notes the stamp from its Ok. Everything else that arrives
    // meanwhile is read and dropped, such as carol's join and leave.
    auto say = [&](const char* text) {
        a.write(messagePacket(++next, r1, r2, text));
        for (;;) {
            auto p = a.next();
            // A fatal check inside a lambda leaves only the lambda, so the test itself stops at
            // the count of stamps further down.
            ASSERT_TRUE(p);
            if (ridOf(*p) == next && typeOf(*p) == 1) {
                stamps.push_back(find(entries(*p, 16), 11)->num());
                return;
            }
        }
    };
    say("m1");
    a.write(packet(14, 0, ++next, roomFixed(r1, r2, 80).replace(24, 8, le64(carol))));
    // Waiting for the join before sending m2 fixes their order in the history; the wait for the Ok
    // after the leave does the same for m3.
    ASSERT_TRUE(c.take(14));
    say("m2");
    c.write(packet(16, 0, 90, roomFixed(r1, r2, 48)));
    ASSERT_TRUE(c.take(1));
    say("m3");
    ASSERT_EQ(stamps.size(), 3u);

    struct Case {
        const char* name;
        uint8_t kind;
        std::string entries;
        std::vector<std::string> items;
    };
    // Events are turned into short strings so that they can be compared in one list with the
    // message texts.
    const std::string j = "join " + std::to_string(carol), l = "leave " + std::to_string(carol);
    // Kind 1 asks for a page and kind 3 for a sync. Entry 19 is the stamp to start from, which is
    // itself left out, 21 the number of messages, and 41 set to 1 turns the page towards newer
    // ones. Events do not count: one message before m2 gives m1 and the join after it, and one
    // message after m1 gives the join and m2, but not the leave that follows.
    const Case cases[] = {
        {"newest page", 1, Body().chat(22, r1, r2).u32(21, 10).b, {"m1", j, "m2", l, "m3"}},
        {"full older page: the events after its first message",
         1,
         Body().chat(22, r1, r2).u64(19, stamps[1]).u32(21, 1).b,
         {"m1", j}},
        {"full newer page: the events up to its last message",
         1,
         Body().chat(22, r1, r2).u64(19, stamps[0]).u32(21, 1).s32(41, 1).b,
         {j, "m2"}},
        {"sync of the room since m2", 3, Body().chat(22, r1, r2).u64(19, stamps[1]).b, {l, "m3"}},
        {"sync of every chat", 3, Body().u64(19, 0).b, {"m1", j, "m2", l, "m3"}},
    };
    uint32_t hid = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a.write(historyPacket(++hid, k.kind, k.entries));
        std::vector<std::string> items;
        uint64_t last = 0;
        for (;;) {
            auto p = a.next();
            ASSERT_TRUE(p);
            // Skips what does not belong to this request.
            if (ridOf(*p) != hid) continue;
            // The Ok ends the reply. For a sync its entry 11 is compared below with the stamp of
            // m3.
            if (typeOf(*p) == 1) {
                if (k.kind == 3) last = find(entries(*p, 16), 11)->num();
                break;
            }
            // The mask looks at three flag bits; the two in 0x9 must be set and the remaining one,
            // 0x2, clear.
            EXPECT_EQ(flagsOf(*p) & 0xBu, 0x9u) << "history, response, not final";
            if (typeOf(*p) == 18)
                items.push_back(find(entries(*p, 96), 15)->value);
            else if (typeOf(*p) == 14)
                items.push_back("join " + std::to_string(get64(*p, 40)));
            else if (typeOf(*p) == 16)
                items.push_back("leave " + std::to_string(get64(*p, 40)));
            else
                ADD_FAILURE() << "packet type " << typeOf(*p);
        }
        // Compares order as well as content, so an event on the wrong side of a message fails.
        EXPECT_EQ(items, k.items);
        if (k.kind == 3) {
            EXPECT_EQ(last, stamps[2]) << "the last stamp sent";
        }
    }
}

TEST(ChatServer, WipeReadStatusSyncAndSearch)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    std::vector<uint64_t> stamps;
    for (const char* text : {"first note", "second NOTE", "third"}) {
        // The ids are 1, 2 and 3, from the number of stamps so far. Bob takes each message at
        // once, so that the next one he takes is the wiped message.
        a.write(messagePacket(static_cast<uint32_t>(stamps.size() + 1), alice, bob, text));
        auto ok = a.take(1);
        ASSERT_TRUE(ok);
        stamps.push_back(find(entries(*ok, 16), 11)->num());
        ASSERT_TRUE(b.take(18));
    }
    ASSERT_LT(stamps[0], stamps[1]);

    // Only the sender may wipe a message.
    std::string wipe = messagePacket(10, alice, bob, "");
    // A wipe is a message packet cut down to its 96-byte fixed part, without text. The length at
    // offset 0 must then say 96, the flags at 4 get the wipe bit, and the stamp at 56 tells which
    // message is meant.
    wipe = wipe.substr(0, 96);
    wipe.replace(0, 4, le32(96));
    wipe.replace(4, 4, le32(0x80000));
    wipe.replace(56, 8, le64(stamps[2]));
    // Bob sends a copy with the request id at offset 12 changed to 11; the original stays as it is
    // for alice.
    b.write(std::string(wipe).replace(12, 4, le32(11)));
    auto refused = b.take(2);
    ASSERT_TRUE(refused);
    EXPECT_EQ(find(entries(*refused, 16), 1)->num(), 403u);
    a.write(wipe);
    auto wiped = b.take(18);
    ASSERT_TRUE(wiped);
    EXPECT_EQ(flagsOf(*wiped) & 0x80000u, 0x80000u);
    EXPECT_EQ(get64(*wiped, 56), stamps[2]);

    // Read status goes to the other member with the reader's id.
    a.write(packet(25, 0, 0,
                   le64(alice) + le64(bob) + le32(0xFFFFFFFF) + std::string(4, '\0') + std::string(16, '\0') +
                       le64(stamps[1]) + le64(0)));
    auto mrs = b.take(25);
    ASSERT_TRUE(mrs);
    // Alice sent zeros at this offset, so the reader's id was filled in by the server.
    EXPECT_EQ(get64(*mrs, 40), alice);
    EXPECT_EQ(get64(*mrs, 56), stamps[1]);

    struct Case {
        const char* name;
        uint8_t kind;
        std::string entries;
        std::vector<std::string> texts;
    };
    // The wiped "third" must not turn up in any of these answers. The stamp given is left out on
    // both sides: since the first stamp means from the second message on. The "%" would match
    // everything if it were taken as a pattern, and finds nothing because no text contains one.
    const Case cases[] = {
        {"sync since the first", 3, Body().chat(22, alice, bob).u64(19, stamps[0]).b, {"second NOTE"}},
        {"sync of every chat", 3, Body().u64(19, 0).b, {"first note", "second NOTE"}},
        {"search ignores case",
         6,
         Body().chat(22, alice, bob).str(15, "note").u32(21, 10).b,
         {"first note", "second NOTE"}},
        {"search with wildcards is literal", 6, Body().chat(22, alice, bob).str(15, "%").u32(21, 10).b, {}},
        {"older page", 1, Body().chat(22, alice, bob).u64(19, stamps[1]).u32(21, 5).b, {"first note"}},
        {"newer page", 1, Body().chat(22, alice, bob).u64(19, stamps[0]).u32(21, 5).s32(41, 1).b, {"second NOTE"}},
    };
    uint32_t rid = 100;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts without the packets that earlier steps left behind.
        a.kept.clear();
        a.write(historyPacket(++rid, k.kind, k.entries));
        std::vector<std::string> texts;
        for (;;) {
            auto p = a.next();
            ASSERT_TRUE(p);
            if (ridOf(*p) != rid) continue;
            if (typeOf(*p) == 1) break;
            // Unlike in the room test, nothing but messages may come before the Ok, since a
            // private chat has no membership events here.
            ASSERT_EQ(typeOf(*p), 18u);
            EXPECT_EQ(flagsOf(*p) & 0xBu, 0x9u) << "history, response, not final";
            texts.push_back(find(entries(*p, 96), 15)->value);
        }
        EXPECT_EQ(texts, k.texts);
    }
}

TEST(ChatServer, MessageFormsAreStoredAndEchoedAsChatMessages)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "bob", svc.token("bob"));
    // These 20 bytes, the 60 zeros added below and the 16 bytes in front of the body make 96, the
    // offset where a message's entries start.
    const std::string chat = le64(alice) + le64(bob) + le32(0xFFFFFFFF);
    // Longer than a single length byte can express.
    const std::string longText(300, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        uint32_t peerFlag;
        std::string meta;
    };
    // The last case sends two records, parted by a zero word, as packet type 22. Bob must receive
    // an ordinary message of type 18 with the text of the first record, "pay".
    const Case cases[] = {
        {"long text takes the four-byte length",
         packet(18, 0, 1, chat + std::string(60, '\0') + Body().str(15, longText).b), longText, 0, ""},
        {"peer flag and metadata kept",
         packet(18, 0x20000, 2, chat + std::string(60, '\0') + Body().str(15, "p").str(64, "{\"type\":\"x\"}").b), "p",
         0x20000, "{\"type\":\"x\"}"},
        {"transaction echoes its first record",
         packet(22, 0x40000, 3, chat + std::string(60, '\0') + Body().str(15, "pay").raw(le32(0)).str(15, "second").b),
         "pay", 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a.write(k.bytes);
        auto ok = a.take(1);
        ASSERT_TRUE(ok);
        EXPECT_EQ(typeOf(*ok), 1u);
        auto m = b.take(18);
        ASSERT_TRUE(m);
        auto es = entries(*m, 96);
        EXPECT_EQ(find(es, 15)->value, k.text);
        // An expected 0 demands that the flag is absent, so a message sent without it must not
        // gain it on the way.
        EXPECT_EQ(flagsOf(*m) & 0x20000u, k.peerFlag);
        if (!k.meta.empty()) {
            EXPECT_EQ(find(es, 64)->value, k.meta);
        }
        // The sender's Ok and the receiver's copy must name the same stamp, as later requests
        // refer to a message by it.
        EXPECT_EQ(get64(*m, 56), find(entries(*ok, 16), 11)->num());
    }
}

TEST(ChatServer, UserDataReachesOtherSessionsAndStaleLogins)
{
    TempDir dir;
    Service svc(dir.path);
    // Two sessions of the same user: what one saves must reach the other without a new login.
    ChatClient a(svc.server), a2(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    a2.login("/chat", "alice", svc.token("alice"));
    // Key 2 is stored as sent (key 1 is versioned: its saves are checked, FavouritesTest.cpp).
    a.write(packet(27, 0, 4, le32(0) + le32(2) + le64(77) + le64(0) + "fav:1,2"));
    auto ok = a.take(1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ridOf(*ok), 4u);
    auto live = a2.take(27);
    ASSERT_TRUE(live);
    // The key is at 20, the stamp at 24 and the data from 40 on, in the same places as in the
    // packet alice sent.
    EXPECT_EQ(get32(*live, 20), 2u);
    EXPECT_EQ(get64(*live, 24), 77u);
    EXPECT_EQ(live->substr(40), "fav:1,2");

    // A login that knows stamp 77 of key 2 gets nothing; one with an older stamp gets the item.
    struct Case {
        const char* name;
        uint64_t stamp;
        bool sent;
    };
    const Case cases[] = {{"current", 77, false}, {"stale", 5, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChatClient c(svc.server);
        // The login is built by hand from here because it has to say which stamp of the user data
        // it already has.
        ASSERT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
        Body l;
        l.raw(le32(0x10013)).raw(le32(0)).u32(77, 0).str(6, "alice").str(7, svc.token("alice"));
        // Entry 42 names key 2 and the stamp this client knows.
        l.raw(le32(42 | 7u << 24) + le32(2) + le64(k.stamp));
        // Login and history request go out in one write, so the history's Ok follows whatever the
        // login brings.
        c.write(packet(5, 0, 1, l.b) + historyPacket(2, 4, ""));
        ASSERT_TRUE(c.next());
        ASSERT_TRUE(c.next());
        ASSERT_EQ(c.take(36).has_value(), true) << "session ready";
        auto p = c.next();
        ASSERT_TRUE(p);
        // With a current stamp the next packet is already an Ok, type 1; with a stale one the
        // stored item, type 27, comes first.
        EXPECT_EQ(typeOf(*p), k.sent ? 27u : 1u);
    }
}

TEST(ChatServer, LookupAndUserInformation)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob");
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    struct Case {
        const char* name;
        std::string number;
        uint64_t id;
        std::string display;
    };
    // An unknown number is still answered, with id 0 and an empty name, and not with an error. The
    // number comes back exactly as typed, spaces and brackets included.
    const Case cases[] = {
        {"known number in any format", "+1 (555) 010-2", bob, "Bob Demo"},
        {"unknown number", "+49 30 1234", 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a.write(packet(35, 0, 0, le32(1) + std::string(12, '\0') + Body().str(71, k.number).b));
        auto p = a.take(35);
        ASSERT_TRUE(p);
        // The body's fixed part is 4 + 12 = 16 bytes, so the entries start at 32.
        auto es = entries(*p, 32);
        EXPECT_EQ(find(es, 65)->num(), k.id);
        EXPECT_EQ(find(es, 71)->value, k.number);
        EXPECT_EQ(find(es, 72)->value, k.display);
    }
    // Object information: another user's texts; for oneself the ViP entries.
    a.write(packet(36, 0, 0, std::string("\x01\x00\x02\x00", 4) + le32(0) + le64(bob) + le64(0) + le64(99)));
    auto other = a.take(36);
    ASSERT_TRUE(other);
    // The request's first four bytes hold two 16-bit numbers, kind 1 and command 2; the reply
    // keeps the kind and has command 3. The literal is given its length because it contains zero
    // bytes, at which a plain conversion would stop.
    EXPECT_EQ(get32(*other, 16), 1u | 3u << 16) << "kind 1, command 3";
    EXPECT_EQ(get64(*other, 24), bob);
    // The 99 has no meaning to the test beyond coming back unchanged.
    EXPECT_EQ(get64(*other, 40), 99u);
    EXPECT_EQ(find(entries(*other, 48), 3)->value, "Bob Demo");
    a.write(packet(36, 0, 0, std::string("\x01\x00\x02\x00", 4) + le32(0) + le64(alice) + le64(0) + le64(0)));
    auto self = a.take(36);
    ASSERT_TRUE(self);
    EXPECT_NE(find(entries(*self, 48), 78), nullptr);
    // One's own reply leaves out the name entry that the reply about bob carries.
    EXPECT_EQ(find(entries(*self, 48), 3), nullptr);
}

} // namespace
