// The chat server's call history over loopback TLS: pages by time stamp, one peer's page, the
// synchronisation, clearing an alert and the pushed call.
#include "AreaTestSupport.h"

#include "DevService/Chat/CallHistory.h"

namespace {

using namespace AreaTest;
using DevService::Chat::CallHistory;
using DevService::Chat::CallRecord;

// The tests put calls straight into the service's call history, then read them back as a logged-in
// client and compare time stamps. A request built by callMessage() goes out, answers() collects
// the reply under the same request id, and stamps() reduces it to its time stamps in the order
// sent. Records start at packet offset 64, behind the 16-byte header and the 48-byte fixed part.
// The stamp that addCall() returns identifies a call from then on.
constexpr uint32_t kCallMessage = 39;

// Puts kind at packet offset 20, count at 22, peer at 24 and the time stamp at 32. A count of 0
// asks for a synchronisation instead of a page.
std::string callMessage(uint32_t rid, uint16_t command, uint16_t count, uint64_t ts, uint64_t peer = 0,
                        uint8_t kind = 0)
{
    Request r(kCallMessage, 48, command);
    r.at(18, std::string(2, '\0') + std::string(1, static_cast<char>(kind)) + '\0');
    r.at(22, std::string(reinterpret_cast<const char*>(&count), 2));
    r.at(24, le64(peer)).at(32, le64(ts));
    // This has to follow the first write at 18, which zeroes the same byte.
    if (count == 0) r.at(18, std::string(1, '\1'));
    return r.bytes(rid);
}

std::vector<uint64_t> stamps(const std::string& reply)
{
    std::vector<uint64_t> out;
    // The entries need a named local because all() returns pointers into this vector.
    const auto es = entries(reply, 64);
    for (const Entry* e : all(es, 119)) out.push_back(e->num());
    return out;
}

CallRecord call(uint64_t peer, uint32_t flags = 0)
{
    CallRecord r;
    r.peerId = peer;
    r.peerName = "peer " + std::to_string(peer);
    r.direction = 1;
    r.status = 2;
    r.flags = flags;
    r.cost = -5;
    return r;
}

TEST(CallHistoryArea, PagesWalkBackByTimeStampAndAGroupPageHoldsOnePeer)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    std::vector<uint64_t> ts;
    // Peer 10 gets the calls at indexes 0, 2 and 4, so its group page must be ts[4], ts[2], ts[0].
    for (uint64_t peer : {10, 20, 10, 30, 10}) ts.push_back(svc.chat->callHistory().addCall(alice, call(peer), false));
    ChatClient a(svc.server);
    a.login("/chat", "alice", svc.token("alice"));

    a.write(callMessage(2, CallHistory::Page, 2, 0));
    auto first = answers(a, 2).at(0);
    EXPECT_EQ(typeOf(first), kCallMessage);
    EXPECT_EQ(get32(first, 16) & 0xFFFF, 3u);
    // The count is the 16-bit field at 22, which is the upper half of the word at 20.
    EXPECT_EQ(get32(first, 20) >> 16, 2u) << "count";
    EXPECT_EQ(stamps(first), (std::vector<uint64_t>{ts[4], ts[3]}));
    EXPECT_EQ(get64(first, 32), ts[3]) << "the last ts is the paging cursor";

    // The cursor is exclusive: ts[3] ended the first page and must not come again, so 40 requested
    // records yield the three older ones.
    a.write(callMessage(3, CallHistory::Page, 40, ts[3]));
    auto rest = answers(a, 3).at(0);
    EXPECT_EQ(stamps(rest), (std::vector<uint64_t>{ts[2], ts[1], ts[0]}));
    EXPECT_EQ(get32(rest, 20) >> 16, 3u) << "a short page";

    a.write(callMessage(4, CallHistory::GroupPage, 20, 0, 10, 1));
    auto group = answers(a, 4).at(0);
    EXPECT_EQ(get32(group, 16) & 0xFFFF, 4u);
    EXPECT_EQ(get64(group, 24), 10u);
    EXPECT_EQ(stamps(group), (std::vector<uint64_t>{ts[4], ts[2], ts[0]}));
    const auto es = entries(group, 64);
    EXPECT_EQ(static_cast<int64_t>(find(es, 142)->num()), -5) << "the cost is signed";
    EXPECT_EQ(find(es, 142)->type(), 8u);
}

TEST(CallHistoryArea, ClearingAnAlertAnswersAndTellsTheOtherSessionsAndTheSyncSeesIt)
{
    TempDir dir;
    Service svc(dir.path);
    const uint64_t alice = svc.id("alice");
    ChatClient a(svc.server), b(svc.server);
    a.login("/chat", "alice", svc.token("alice"));
    b.login("/chat", "alice", svc.token("alice"));
    // Both sessions are logged in before the call is added, since the loop below expects the push
    // on each of them.
    const uint64_t missed = svc.chat->callHistory().addCall(alice, call(10, CallHistory::kAlertFlag));
    for (ChatClient* x : {&a, &b}) {
        auto pushed = x->take(kCallMessage);
        ASSERT_TRUE(pushed);
        EXPECT_EQ(get32(*pushed, 16) & 0xFFFF, 5u);
        EXPECT_EQ(find(entries(*pushed, 64), 119)->num(), missed) << "the record is the whole body";
    }
    const uint64_t before = missed;

    // The count of 0 made callMessage() set the byte at 18 to 1; it is put back to 0 in the
    // finished packet, so that this is not marked as a synchronisation.
    a.write(callMessage(5, CallHistory::ClearAlert, 0, missed, 10, 1).replace(18, 1, std::string(1, '\0')));
    EXPECT_EQ(typeOf(answers(a, 5).at(0)), 1u);
    auto event = b.take(44);
    ASSERT_TRUE(event);
    const auto es = entries(*event, 48);
    EXPECT_EQ(find(es, 65)->num(), 10u);
    EXPECT_EQ(find(es, 11)->num(), missed);
    EXPECT_EQ(svc.chat->callHistory().calls(alice).at(0).flags & CallHistory::kAlertFlag, 0u);

    // The stamp sent is the cleared call's own, so the record can only come back because it
    // changed, not because it is newer.
    a.write(callMessage(6, CallHistory::Page, 0, before));
    auto sync = answers(a, 6).at(0);
    EXPECT_EQ(get32(sync, 16) >> 16 & 1, 1u) << "a synchronisation answer";
    EXPECT_EQ(stamps(sync), std::vector<uint64_t>{missed}) << "the changed record comes again";
    EXPECT_EQ(find(entries(sync, 64), 127)->num() & CallHistory::kAlertFlag, 0u);
}

} // namespace
