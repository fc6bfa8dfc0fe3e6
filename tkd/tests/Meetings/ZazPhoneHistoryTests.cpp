/*
 * Runs ZazPhoneHistory over a faked native history of two groups. SetUp answers the native queries
 * and copies the link that the history registers when created, so the fakes have to be in place
 * before create. Tests then read groups as TkdRecentItem values, or call the link's callbacks with
 * its index and watch their listeners and the notices in told.
 */
#include "TKD/Zaz/ZazPhoneHistory.h"

#include "MeetingsFixture.h"

#include <QTimeZone>

using TKD::TkdRecentItem;
using TKD::Zaz::ZazPhoneHistory;
using TKDFake::Meetings::view;

namespace {

class PhoneHistoryTest : public MeetingsFixture {
protected:
    void SetUp() override
    {
        MeetingsFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_ph_setLink, [this](void*, const tkd_zaz_PhoneHistoryLink* l) { link = *l; });
        TKD_FAKE_ON(tkd_zaz_ph_ownerUID, [](void*) -> uint64_t { return 4242; });
        TKD_FAKE_ON(tkd_zaz_ph_size, [](void*) -> uint32_t { return 2; });
        // Any index from 2 on gives null, in step with the size of 2 above.
        TKD_FAKE_ON(tkd_zaz_ph_group, [this](void*, uint32_t i) -> void* { return i < 2 ? &groups[i] : nullptr; });
        // Bit 3 (0x8) marks an alert and bit 0 lets the peer id count as tallikUID. 0x9 sets both,
        // so the first group answers 1001; 0x8 leaves bit 0 clear, so the second answers 0.
        TKD_FAKE_ON(tkd_zaz_ph_itemInfo, [this](void* g) {
            tkd_zaz_PHItemInfo info{};
            if (g == &groups[0]) {
                info.peerId = 1001;
                info.groupKind = 2;
                info.flags = 0x9;
                info.entriesCount = 3;
                info.name = view(name);
                info.displayNumber = view(display);
                info.callNumber = view(call);
                info.localNumber = view(local);
            } else if (g == &groups[1]) {
                info.peerId = 1002;
                info.groupKind = 1;
                info.flags = 0x8;
            }
            return info;
        });
        history = ZazPhoneHistory::create(*ctx, TKDFake::Handle{&native});
    }
    void TearDown() override
    {
        history.reset();
        MeetingsFixture::TearDown();
    }

    int native = 0;
    int groups[2] = {};
    std::string name = "Ann", display = "+1 555 0100", call = "15550100", local = "+1 555 0199";
    tkd_zaz_PhoneHistoryLink link{};
    std::shared_ptr<ZazPhoneHistory> history;
};

} // namespace

TEST_F(PhoneHistoryTest, GroupsReadAsRecentItemsAndTheIndexAtSizeIsEmpty)
{
    ASSERT_EQ(history->size(), 2u);
    const TkdRecentItem first = history->group(0);
    EXPECT_EQ(first.userId(), 1001u);
    EXPECT_EQ(first.kind(), 2u);
    EXPECT_EQ(first.count(), 3u);
    EXPECT_TRUE(first.isAlert());
    EXPECT_EQ(first.tallikUID(), 1001u);
    EXPECT_EQ(first.name(), QString("Ann"));
    EXPECT_EQ(first.displayNumber(), QString("+1 555 0100"));
    EXPECT_EQ(first.callNumber(), QString("15550100"));
    EXPECT_EQ(first.localNumber(), QString("+1 555 0199"));
    EXPECT_EQ(history->group(1).tallikUID(), 0u) << "flag bit 0 clear";

    // The index equal to the size is the first one outside. It yields an item with a null handle,
    // zeros and empty texts instead of failing.
    const TkdRecentItem past = history->group(2);
    EXPECT_EQ(past.handle(), nullptr);
    EXPECT_EQ(past.userId(), 0u);
    EXPECT_TRUE(past.name().isEmpty());
    EXPECT_EQ(history->ownerUID(), 4242u);
}

TEST_F(PhoneHistoryTest, HistoryOverNullHandleAnswersEmptyAndCallsNothing)
{
    auto dummy = ZazPhoneHistory::dummy(*ctx);
    // One shared object is handed out per context, not a new one for each call.
    EXPECT_EQ(ZazPhoneHistory::dummy(*ctx), dummy);
    const size_t before = fake().calls().size();
    EXPECT_EQ(dummy->size(), 0u);
    EXPECT_EQ(dummy->ownerUID(), 0u);
    EXPECT_EQ(dummy->group(0).handle(), nullptr);
    // Empties chain: a group that is not there still gives an item, and that item gives an entry
    // of zeros.
    EXPECT_EQ(dummy->group(7).zazEntry(0).startTime, 0u);
    EXPECT_EQ(fake().calls().size(), before);
}

TEST_F(PhoneHistoryTest, ClearAlertsAsksOncePerGroupWithAnAlert)
{
    // Replaces the answer from SetUp. Only the second group has 0x8, so a loop that ignored the
    // bit would make two native calls instead of one.
    TKD_FAKE_ON(tkd_zaz_ph_itemInfo, [this](void* g) {
        tkd_zaz_PHItemInfo info{};
        info.flags = g == &groups[1] ? 0x8 : 0x1; // only the second group has its alert bit
        return info;
    });
    history->clearAlerts();
    ASSERT_EQ(fake().count("tkd_zaz_ph_clearAlert"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_ph_clearAlert")->args,
              (std::vector<std::string>{fake().describe(&native), fake().describe(&groups[1])}));
    // The dummy has no groups, so the count stays at 1.
    ZazPhoneHistory::dummy(*ctx)->clearAlerts();
    EXPECT_EQ(fake().count("tkd_zaz_ph_clearAlert"), 1u);
}

TEST_F(PhoneHistoryTest, EventsReachListenersAndTheNotificationCentre)
{
    std::vector<std::pair<void*, bool>> changes;
    // The native flag arrives as a number and reaches the listener as a bool: 1 as true, 0 as
    // false.
    auto l = history->createListener([&](void* g, bool f) { changes.emplace_back(g, f); });
    const int32_t i = int32_t(link.index);
    link.onGroupChanged(i, TKDFake::Handle{&groups[0]}, 1);
    link.onGroupChanged(i, TKDFake::Handle{&groups[1]}, 0);
    link.onAlertAdded(i, TKDFake::Handle{&groups[0]});
    link.onAlertRemoved(i, TKDFake::Handle{&groups[0]});
    EXPECT_EQ(changes, (std::vector<std::pair<void*, bool>>{{&groups[0], true}, {&groups[1], false}}));
    // Alert notices name the owner of the history, 4242, and not the group that the event was
    // about.
    EXPECT_EQ(told, (std::vector<std::string>{"ph alert 4242", "ph alert removed 4242"}));

    history->removeListener(l);
    link.onGroupChanged(i, TKDFake::Handle{&groups[0]}, 1);
    EXPECT_EQ(changes.size(), 2u);
}

// A listener whose call closes another screen removes that screen's listener: the removed one is
// not called for the event under way.
TEST_F(PhoneHistoryTest, AListenerRemovedDuringAnEventHearsNoMoreOfIt)
{
    std::vector<std::string> heard;
    std::shared_ptr<TKD::Zaz::ZazPHListener> second;
    auto first = history->createListener([&](void*, bool) {
        heard.push_back("first");
        // This runs while the event is still being handed round, so the history must bear a change
        // to its listeners in the middle of that.
        history->removeListener(second);
    });
    second = history->createListener([&](void*, bool) { heard.push_back("second"); });
    link.onGroupChanged(int32_t(link.index), TKDFake::Handle{&groups[0]}, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

// Unknown indexes, past the end or negative, end in a log text before any listener or notice is
// reached.
TEST_F(PhoneHistoryTest, EventWithAnUnknownIndexIsLoggedAndTellsNobody)
{
    int heard = 0;
    auto l = history->createListener([&](void*, bool) { ++heard; });
    link.onAlertAdded(5, TKDFake::Handle{&groups[0]});
    link.onGroupChanged(-1, TKDFake::Handle{&groups[0]}, 1);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Phone history 5 not found", "Phone history -1 not found"}));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(heard, 0);
}

TEST_F(PhoneHistoryTest, EntriesCopyTheCallAndTheEmptyItemGivesZeros)
{
    // Only entry 0 carries data. The cost is negative, to show that its sign survives the copy.
    TKD_FAKE_ON(tkd_zaz_ph_groupEntryInfo, [](void*, uint32_t i) {
        tkd_zaz_PHGroupEntryInfo e{};
        if (i == 0) {
            e.time = 1'700'000'000;
            e.duration = 65;
            e.kind = 3;
            e.cost = -1200;
        }
        return e;
    });
    const TKD::TkdRecentEntry e = history->group(0).zazEntry(0);
    EXPECT_EQ(e.startTime, 1'700'000'000u);
    EXPECT_EQ(e.duration, 65u);
    EXPECT_EQ(e.type, uint32_t(TKD::TkdRecentEntry::Missed));
    EXPECT_EQ(e.cost, -1200);
    EXPECT_EQ(e.dt().toSecsSinceEpoch(), 1'700'000'000);

    const TKD::TkdRecentEntry none = TkdRecentItem::dummy().zazEntry(0);
    EXPECT_EQ(none.startTime, 0u);
    EXPECT_EQ(none.duration, 0u);
    EXPECT_EQ(none.cost, 0);
    // A zero start reads as the epoch in local time, a valid date rather than a null one.
    EXPECT_EQ(none.dt(), QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(none.dt().timeSpec(), Qt::LocalTime);
}
