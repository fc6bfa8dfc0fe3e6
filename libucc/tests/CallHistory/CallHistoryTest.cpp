// The call history over a recording subclass: the requests it sends (bytes written by hand), the
// reply and pushed-call readers, paging, grouping, synchronisation after a reconnect and alerts.
#include "Records/ZazTestSupport.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/CallMessage.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Calls/RecentCallsTask.h"
#include "ZAZ/UI/Calls/ZAZCallRecentRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZazTest;
using namespace ZAZ::UI;

namespace {

std::string bytesOf(const UCP::PKT::BasePacket& p)
{
    return toHex(Bytes(p.data(), p.data() + p.length()));
}

class RecordingHistory : public ACallHistory {
public:
    RecordingHistory() : ACallHistory(nullptr) {}

    std::vector<std::string> sent; // "page ts count", "group peer:kind ts count", "sync ...", "clear peer ts"
    std::vector<std::string> events;
    std::vector<std::string> wire;

protected:
    void sendRecent(UCP::PKT::CallMessage* packet, Load kind, const CallGroupKey& key) override
    {
        static const char* names[] = {"page", "group", "sync", "groupsync"};
        std::string line = names[static_cast<int>(kind)];
        if (kind == Load::Group || kind == Load::GroupSync) line += " " + std::to_string(key.peerId);
        line += " " + std::to_string(packet->u64At(32)) + " " + std::to_string(packet->u16At(22));
        sent.push_back(line);
        wire.push_back(bytesOf(*packet));
        packet->release();
    }
    void sendClearAlert(ACallHistoryGroup* group, uint64_t ts) override
    {
        sent.push_back("clear " + std::to_string(group->key().peerId) + " " + std::to_string(ts));
    }
    void reportOutgoingCall(uint64_t peer, uint64_t time) override
    {
        events.push_back("priority " + std::to_string(peer) + " " + std::to_string(time));
    }
    void onGroupAdded(ACallHistoryGroup* g, ACallHistoryItem* i) override
    {
        events.push_back("added " + std::to_string(g->key().peerId) + " " + std::to_string(i->info.ts));
    }
    void onGroupChanged(ACallHistoryGroup* g, ACallHistoryItem* i, bool moved) override
    {
        events.push_back("changed " + std::to_string(g->key().peerId) + " " + std::to_string(i->info.ts) +
                         (moved ? " moved" : ""));
    }
    void onLoadCompleted(uint32_t count, uint64_t lastTs) override
    {
        events.push_back("loaded " + std::to_string(count) + " " + std::to_string(lastTs));
    }
    void onGroupLoadCompleted(ACallHistoryGroup* g, uint32_t count, uint64_t lastTs) override
    {
        events.push_back("group loaded " + std::to_string(g->key().peerId) + " " + std::to_string(count) + " " +
                         std::to_string(lastTs));
    }
};

CallPeerInfo call(uint64_t peer, uint64_t ts, uint32_t direction = 1, uint32_t flags = 0)
{
    CallPeerInfo r;
    r.peerId = r.peerUserId = peer;
    r.ts = ts;
    r.time = 1000 + ts;
    r.direction = direction;
    r.flags = flags;
    return r;
}

std::vector<uint64_t> groupPeers(const ACallHistory& h)
{
    std::vector<uint64_t> out;
    for (size_t i = 0; i < h.size(); ++i) out.push_back(h.group(i)->key().peerId);
    return out;
}

} // namespace

TEST(CallHistoryGroupList, KeepsGroupsNewestFirstWithDistinctTimes)
{
    using List = ACallHistory::GroupList;
    List list;
    auto make = [](uint64_t peer, uint64_t ts) {
        return ACallHistoryGroup::Ptr::adopt(new ACallHistoryGroup(call(peer, ts)));
    };
    auto a = make(1, 100), b = make(2, 300), c = make(3, 200), same = make(4, 300);
    EXPECT_TRUE(list.insert(a.get()));
    EXPECT_TRUE(list.insert(b.get()));
    EXPECT_TRUE(list.insert(c.get()));
    EXPECT_FALSE(list.insert(same.get())); // a taken ts: not kept
    auto peers = [&list] {
        std::vector<uint64_t> out;
        for (const auto& g : list) out.push_back(g->key().peerId);
        return out;
    };
    EXPECT_EQ(peers(), (std::vector<uint64_t>{2, 3, 1}));
    EXPECT_EQ(same->refCount(), 1);
    // A newer call of the oldest group moves it to the front and gives it that ts.
    auto item = ACallHistoryItem::Ptr::adopt(new ACallHistoryItem(call(1, 400)));
    list.reposition(a.get(), item.get());
    EXPECT_EQ(peers(), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(a->ts(), 400u);
    EXPECT_EQ(list.at(3), nullptr);
}

TEST(CallHistory, StartsOfflineForItsPersonaAndClient)
{
    ACallHistory h(nullptr, 0x1234567890ull, 2);
    EXPECT_EQ(h.ownerUid(), 0x1234567890ull);
    EXPECT_EQ(h.clientIndex(), 2u);
    EXPECT_FALSE(h.isReady());
    EXPECT_EQ(h.channel(), ACallHistory::kNoChannel);
    EXPECT_EQ(h.syncTime(), 0u);
    EXPECT_EQ(h.pendingLoad(), 0u);
    EXPECT_EQ(h.size(), 0u);
}

TEST(CallHistory, RequestPackets)
{
    const std::string zero24 = " 000000000000000000000000000000000000000000000000";
    struct Case {
        const char* name;
        UCP::PKT::CallMessage* packet;
        std::string bytes;
    } cases[] = {
        {"first page", ZAZCallRecentRequest::makePacket(2, ACallHistory::Load::Page, {}, 0, 40),
         "40000000 00000002 27000000 00000000 | 0100 0000 01 00 2800 0000000000000000 0000000000000000" + zero24},
        {"sync", ZAZCallRecentRequest::makePacket(2, ACallHistory::Load::Sync, {}, 0x500000001ull, 0),
         "40000000 00000002 27000000 00000000 | 0100 0100 01 00 0000 0000000000000000 0100000005000000" + zero24},
        {"group page", ZAZCallRecentRequest::makePacket(1, ACallHistory::Load::Group, {77, true}, 9, 20),
         "40000000 00000001 27000000 00000000 | 0200 0000 02 00 1400 4D00000000000000 0900000000000000" + zero24},
        {"group sync", ZAZCallRecentRequest::makePacket(1, ACallHistory::Load::GroupSync, {77, false}, 9, 0),
         "40000000 00000001 27000000 00000000 | 0200 0100 01 00 0000 4D00000000000000 0900000000000000" + zero24},
        {"clear alert", ZAZCallRecentRequest::makeMessage(0, ZAZCallRecentRequest::ClearAlert, {77, false}, 5, 0),
         "40000000 00000000 27000000 00000000 | 0600 0000 01 00 0000 4D00000000000000 0500000000000000" + zero24},
    };
    for (const Case& c : cases) {
        auto held = UCP::PKT::Ptr<UCP::PKT::CallMessage>::adopt(c.packet);
        EXPECT_EQ(bytesOf(*held), toHex(hex(c.bytes))) << c.name;
    }
}

TEST(CallHistory, ReplyAndPushReaders)
{
    UCP::registerPacketFactories();
    // A group page reply (command 4, peer 77 kind 2) with one call and an entry that is not a call.
    const Bytes reply = Wire(39, 0x01000003, 48)
                            .at(16, uint16_t(4))
                            .at(20, uint8_t(2))
                            .at(22, uint16_t(1))
                            .at(24, uint64_t(77))
                            .at(32, uint64_t(31))
                            .eU32(5, 1)
                            .key(118, 0)
                            .eU64(65, 99)
                            .eU64(119, 31)
                            .eU32(121, 2)
                            .eStr(120, "+1555")
                            .key(128, 0)
                            .eU64(65, 77)
                            .eStr(3, "Bob")
                            .eStr(98, "+1 555 0100")
                            .eStr(99, "555 0100")
                            .eStr(91, "5550100")
                            .eStr(97, "US")
                            .eU32(200, 1)
                            .end()
                            .eU64(123, 1700000000)
                            .eU32(122, 2)
                            .eU32(124, 30)
                            .eU32(125, 3)
                            .eU32(127, 8)
                            .key(142, 8)
                            .u64(static_cast<uint64_t>(-25))
                            .eU32(300, 1)
                            .end()
                            .bytes();
    auto packet = receive(reply);
    LogCapture log;
    RecentCallsTask task;
    task.readResponse(static_cast<UCP::PKT::CallMessage*>(packet.get()));
    EXPECT_EQ(task.flags(), RecentCallsTask::GroupPage | RecentCallsTask::PageEnd);
    EXPECT_EQ(task.key(), (CallGroupKey{77, true}));
    EXPECT_EQ(task.count(), 1u);
    EXPECT_EQ(task.lastTs(), 31u);
    ASSERT_EQ(task.records().size(), 1u);
    const CallPeerInfo& r = task.records()[0];
    EXPECT_EQ(r.peerId, 77u) << "the peer group's user, not the top-level 65";
    EXPECT_TRUE(r.peerKind2);
    EXPECT_EQ(r.localNumber, "+1555");
    EXPECT_EQ(r.peerName, "Bob");
    EXPECT_EQ(r.peerInternational, "+1 555 0100");
    EXPECT_EQ(r.peerLocal, "555 0100");
    EXPECT_EQ(r.peerRaw, "5550100");
    EXPECT_EQ(r.peerCountry, "US");
    EXPECT_EQ(r.ts, 31u);
    EXPECT_EQ(r.time, 1700000000u);
    EXPECT_EQ(r.direction, 2u);
    EXPECT_EQ(r.duration, 30u);
    EXPECT_EQ(r.status, 3u);
    EXPECT_TRUE(r.hasAlert());
    EXPECT_EQ(r.cost, -25);
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x03000005 in recents response"));
    EXPECT_TRUE(log.has("ZAZ::UI skip entry 0x030000C8 in CallPeerInfo"));
    EXPECT_TRUE(log.has("ZAZ::UI unexpected key 0x0300012C in history item info"));

    // A pushed call: the whole body is the record; a sync page reply sets the sync flag.
    const Bytes push = Wire(39, 0, 48).eU64(119, 40).key(128, 0).eU64(65, 5).end().eU32(122, 1).bytes();
    auto pushed = receive(push);
    RecentCallsTask one;
    one.readPacket(static_cast<UCP::PKT::KVPacket*>(pushed.get()));
    ASSERT_EQ(one.records().size(), 1u);
    EXPECT_EQ(one.records()[0].peerId, 5u);
    EXPECT_EQ(one.flags(), 0u);
    auto sync = receive(Wire(39, 3, 48).at(16, uint16_t(3)).at(18, uint16_t(1)).bytes());
    RecentCallsTask s;
    s.readResponse(static_cast<UCP::PKT::CallMessage*>(sync.get()));
    EXPECT_EQ(s.flags(), RecentCallsTask::SyncReply);

    // A call group of the wrong entry type throws for the request to end through its failure.
    auto bad = receive(Wire(39, 3, 48).at(16, uint16_t(3)).key(118, 0).eStr(119, "x").end().bytes());
    RecentCallsTask b;
    EXPECT_ANY_THROW(b.readResponse(static_cast<UCP::PKT::CallMessage*>(bad.get())));
}

TEST(CallHistory, PagingAndNewGroups)
{
    RecordingHistory h;
    LogCapture log;
    h.load(40);
    EXPECT_TRUE(h.sent.empty()) << "offline";
    h.setOnline(2);
    h.load(0);
    h.load(10);
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI::ACallHistory[%p] request zero load", static_cast<void*>(&h))));
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI::ACallHistory[%p] already have pending load", static_cast<void*>(&h))));
    h.applyRecord(call(7, 30, 2), false);
    h.applyRecord(call(8, 20), false);
    h.applyRecord(call(7, 10), false);
    h.onLoadDone(3, 10);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"page 0 40", "group 7 0 20", "group 8 0 20"}));
    EXPECT_EQ(h.events,
              (std::vector<std::string>{"priority 7 1030", "added 7 30", "added 8 20", "changed 7 10", "loaded 3 10"}));
    EXPECT_TRUE(h.allLoaded()) << "3 of 40";
    EXPECT_EQ(h.lastLoadedTs(), 10u);
    EXPECT_EQ(groupPeers(h), (std::vector<uint64_t>{7, 8}));
    EXPECT_EQ(h.findGroup({7, false})->size(), 2u);

    h.sent.clear();
    h.load(40);
    h.onLoadDone(0, 0);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"page 10 40"}));
    EXPECT_EQ(h.lastLoadedTs(), 10u) << "an empty page keeps the cursor";

    // A group page ends; fewer than asked marks the group all loaded.
    ACallHistoryGroup* g = h.findGroup({8, false});
    h.onGroupLoadDone(g, 1, 20);
    EXPECT_TRUE(g->allLoaded());
    EXPECT_EQ(g->lastTs(), 20u);
    EXPECT_EQ(g->pendingCount(), 0u);
}

TEST(CallHistory, GroupsMoveAndKnownCallsAreNotAddedTwice)
{
    RecordingHistory h;
    h.setOnline(1);
    h.applyRecord(call(7, 30), false);
    h.applyRecord(call(8, 20), false);
    h.applyRecord(call(9, 10), false);
    h.events.clear();
    h.applyRecord(call(9, 40, 2), false);
    EXPECT_EQ(groupPeers(h), (std::vector<uint64_t>{9, 7, 8}));
    EXPECT_EQ(h.findGroup({9, false})->ts(), 40u);
    h.applyRecord(call(8, 35), false);
    EXPECT_EQ(groupPeers(h), (std::vector<uint64_t>{9, 8, 7}));
    EXPECT_EQ(h.events, (std::vector<std::string>{"priority 9 1040", "changed 9 40 moved", "changed 8 35 moved"}));

    // A known call: nothing added, no priority report; with sync it still asks for the group.
    h.events.clear();
    h.sent.clear();
    h.applyRecord(call(9, 40, 2), false);
    EXPECT_TRUE(h.events.empty());
    h.applyRecord(call(9, 40, 2), true);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"groupsync 9 0 0"}));
    EXPECT_EQ(h.pendingSync(), 1u);

    // A new group whose ts another group holds is dropped.
    LogCapture log;
    h.applyRecord(call(5, 35), false);
    EXPECT_EQ(h.findGroup({5, false}), nullptr);
    EXPECT_TRUE(log.has("ZAZ::UI:: fail add call history group 5 : 0 with ts 35"));
    // Kind 2 is a different group of the same peer.
    CallPeerInfo other = call(9, 50);
    other.peerKind2 = true;
    h.applyRecord(other, false);
    EXPECT_NE(h.findGroup({9, true}), h.findGroup({9, false}));
}

TEST(CallHistory, ReconnectSyncBlocksPaging)
{
    RecordingHistory h;
    h.setOnline(1);
    h.applyRecord(call(7, 30), false);
    h.setSyncTime(0x600000002ull);
    h.setOffline();
    h.setSyncTime(0x700000000ull); // ignored: a synchronisation is due
    h.load(40);
    h.sent.clear();
    h.setOnline(3);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"sync 25769803778 0"}));
    EXPECT_TRUE(h.syncDue());
    // The sync reply names a call of a known group: that group is synchronised too.
    h.applyRecord(call(7, 45), true);
    EXPECT_EQ(h.pendingSync(), 2u);
    h.onSyncReply();
    EXPECT_TRUE(h.syncDue());
    h.onSyncReply();
    EXPECT_FALSE(h.syncDue());
    EXPECT_EQ(h.sent, (std::vector<std::string>{"sync 25769803778 0", "groupsync 7 25769803778 0", "page 0 40",
                                                "group 7 0 20"}));
}

TEST(CallHistory, AlertsClearedOnceAndOnlyWhenOnline)
{
    RecordingHistory h;
    h.applyRecord(call(7, 30, 1, 8), false);
    h.applyRecord(call(7, 20, 1, 8), false);
    h.applyRecord(call(7, 10, 1, 0), false);
    ACallHistoryGroup* g = h.findGroup({7, false});
    ASSERT_TRUE(g->hasAlert());
    h.clearAlert(g);
    h.clearAlert(g);
    EXPECT_TRUE(h.sent.empty()) << "offline";
    EXPECT_TRUE(h.isHavePendingClearAlert());
    h.setOnline(1);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"group 7 0 20", "clear 7 20", "clear 7 30"}));
    h.clearAlert(g);
    EXPECT_EQ(h.sent.size(), 3u) << "pending clears are not sent again";

    h.events.clear();
    h.onClearAlertsDone({7, false}, 30);
    EXPECT_TRUE(g->hasAlert()) << "the call at 20 still has its alert";
    h.onClearAlertsDone({7, false}, 20); // by the service's event, say
    EXPECT_FALSE(g->hasAlert());
    EXPECT_FALSE(h.isHavePendingClearAlert());
    EXPECT_EQ(h.events, (std::vector<std::string>{"changed 7 30", "changed 7 20"}));

    LogCapture log;
    RecordingHistory other;
    other.clearAlert(g);
    EXPECT_TRUE(log.has(Utils::format("ZAZ::UI call history group %p not found for clear alret",
                                      static_cast<void*>(g))));
}

TEST(CallHistory, TaskAppliesPagesAndDropsUnknownGroups)
{
    UCP::registerPacketFactories();
    RecordingHistory h;
    h.setOnline(1);
    h.load(40);
    auto page = receive(Wire(39, 3, 48)
                            .at(16, uint16_t(3))
                            .at(22, uint16_t(1))
                            .at(32, uint64_t(30))
                            .key(118, 0)
                            .eU64(119, 30)
                            .key(128, 0)
                            .eU64(65, 7)
                            .end()
                            .end()
                            .bytes());
    RecentCallsTask task;
    task.readResponse(static_cast<UCP::PKT::CallMessage*>(page.get()));
    task.apply(h);
    EXPECT_EQ(h.events, (std::vector<std::string>{"added 7 30", "loaded 1 30"}));
    EXPECT_TRUE(h.allLoaded());

    auto groupPage = receive(Wire(39, 3, 48).at(16, uint16_t(4)).at(24, uint64_t(99)).bytes());
    RecentCallsTask unknown;
    unknown.readResponse(static_cast<UCP::PKT::CallMessage*>(groupPage.get()));
    LogCapture log;
    unknown.apply(h);
    EXPECT_TRUE(log.has("ZAZ::UI recent call group 99 : 0 not found"));
}

TEST(CallHistory, GroupStartsAndSendsItsOwnLoads)
{
    struct Case {
        bool online;
        bool syncDue;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {true, false, {"group 7 0 20"}},
        {false, false, {}},
        {true, true, {"sync 25769803778 0"}},
    };
    for (const Case& c : cases) {
        RecordingHistory h;
        if (c.syncDue) {
            h.setSyncTime(0x600000002ull);
            h.setOffline();
        }
        if (c.online) h.setOnline(1);
        ACallHistoryGroup g(call(7, 30));
        g.startLoad(h);
        EXPECT_EQ(g.pendingCount(), 20u);
        EXPECT_EQ(h.sent, c.sent) << "online " << c.online << " sync " << c.syncDue;
    }

    // A later page of the group starts from its oldest loaded call.
    RecordingHistory h;
    h.setOnline(1);
    ACallHistoryGroup g(call(7, 30));
    g.startLoad(h);
    g.onLoaded(20, 12);
    g.startLoad(h);
    h.sent.clear();
    g.sendLoad(h);
    EXPECT_EQ(h.sent, (std::vector<std::string>{"group 7 12 20"}));
}
