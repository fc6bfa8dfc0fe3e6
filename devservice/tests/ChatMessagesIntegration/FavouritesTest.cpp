// User data key 1 (the favourites): saves checked against the stored version; the record is sent
// at login only, every UserData packet of a session is a save.
#include "MessagesSupport.h"

namespace {

using namespace MessagesTest;

// Builds a save by hand. Behind the 16-byte packet header come a zero word, the key at offset 20,
// the version at 24, a free u64 at 32 and the payload from 40 on; the tests read pushed packets at
// the same offsets.
std::string userData(uint32_t rid, uint32_t key, uint64_t version, const std::string& payload, uint64_t word32 = 0)
{
    return packet(27, 0, rid, le32(0) + le32(key) + le64(version) + le64(word32) + payload);
}

using Favourites = ChatFixture;

// Walks one record through accepted and refused saves from two sessions of alice. The variable
// version follows the stored version, so the rows depend on each other and must keep their order.
TEST_F(Favourites, CurrentSavesGetNewVersionsAndStaleOnesAreRefused)
{
    struct Case {
        const char* name;
        ChatClient* from;
        ChatClient* other;
        bool stale;
        std::string payload;
    };
    uint64_t version = 0;
    const Case cases[] = {
        {"first save of version 0", a.get(), a2.get(), false, "one"},
        {"stale version from the other session", a2.get(), a.get(), true, "lost"},
        {"current version from the other session", a2.get(), a.get(), false, "two"},
        {"stale again", a.get(), a2.get(), true, "lost"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A stale row sends version - 1. That works because the first row is an accepted save and
        // leaves version above 0; with a stale row first, 0 - 1 would wrap to the largest u64.
        k.from->write(userData(++rid, 1, k.stale ? version - 1 : version, k.payload));
        const Answer reply = answer(*k.from, rid);
        if (k.stale) {
            EXPECT_EQ(typeOf(reply.last), 2u);
            EXPECT_EQ(reply.num(1), 409u);
            EXPECT_TRUE(nothingElse(*k.other)) << "a refused save reaches no session";
            // version stays as it was, so the next row can prove that the refusal left the stored
            // version untouched.
            continue;
        }
        ASSERT_EQ(typeOf(reply.last), 1u);
        EXPECT_GT(reply.num(11), version) << "stored under a new, higher version";
        // Takes over the version from the Ok. The next save has to name exactly this one,
        // whichever session sends it.
        version = reply.num(11);
        auto pushed = k.other->take(27);
        ASSERT_TRUE(pushed);
        EXPECT_EQ(get32(*pushed, 20), 1u);
        EXPECT_EQ(get64(*pushed, 24), version);
        EXPECT_EQ(pushed->substr(40), k.payload);
        EXPECT_TRUE(nothingElse(*k.from)) << "the saving session is not sent its own data";
    }
    EXPECT_TRUE(nothingElse(*b)) << "another user learns nothing";

    // A login that holds an older version gets the stored one.
    ChatClient c(svc->server);
    ASSERT_NE(c.upgrade("/chat").find(" 101 "), std::string::npos);
    Body l;
    // The login is put together by hand because it must carry an extra entry, 42, holding key 1
    // and version 0: a client whose copy is older than the stored one.
    l.raw(le32(0x10013)).raw(le32(0)).u32(77, 0).str(6, "alice").str(7, svc->token("alice"));
    l.raw(le32(42 | 7u << 24) + le32(1) + le64(0));
    c.write(packet(5, 0, 1, l.b));
    auto stored = c.take(27);
    ASSERT_TRUE(stored);
    EXPECT_EQ(get64(*stored, 24), version);
    // "two" is the payload of the last accepted save; "lost" was sent twice and must not have been
    // stored.
    EXPECT_EQ(stored->substr(40), "two");
}

// Sends a packet that looks like a load request, with no payload and a set word at offset 32,
// first with an old version and then with the current one. It must be refused and then accepted
// just as a save would be.
TEST_F(Favourites, AnEstablishedSessionCannotLoadEveryUserDataPacketIsASave)
{
    a.get()->write(userData(++rid, 1, 0, "kept"));
    const Answer saved = answer(*a, rid);
    ASSERT_EQ(typeOf(saved.last), 1u);
    uint64_t version = saved.num(11);
    // Takes the push here, or it would come before the ping answer when a2 is checked below.
    ASSERT_TRUE(a2->take(27)) << "pushed to the other session";

    // Without a payload and whatever the u64 at offset 32 holds: checked and stored like any save.
    a2->write(userData(++rid, 1, 0, "", 1));
    Answer reply = answer(*a2, rid);
    EXPECT_EQ(typeOf(reply.last), 2u) << "an unseen version is a stale save";
    EXPECT_EQ(reply.num(1), 409u);
    EXPECT_TRUE(reply.items.empty()) << "no record is sent back";
    EXPECT_TRUE(nothingElse(*a2));
    EXPECT_TRUE(nothingElse(*a));

    // The same packet as before except for the version, so the version alone decides between
    // refusal and a stored empty record.
    a2->write(userData(++rid, 1, version, "", 1));
    reply = answer(*a2, rid);
    ASSERT_EQ(typeOf(reply.last), 1u) << "the current version: an empty record is saved";
    EXPECT_GT(reply.num(11), version);
    version = reply.num(11);
    auto pushed = a.get()->take(27);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(get64(*pushed, 24), version);
    // substr(40) of a packet of exactly 40 bytes is empty; a shorter packet would throw and fail
    // the test as well.
    EXPECT_EQ(pushed->substr(40), "");
}

} // namespace
