// Favourites: merging the server's list with local changes, saving, and a refused save that waits
// for the server's list instead of sending the same version at once.
#include "ZAZ/UI/Chats/FavoritesMgr.h"

#include "ASIO/EventLoop.h"
#include "ClientSupport/ClientHarness.h"
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ProgressStatus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace ZAZ::UI;
using ZAZ::ChatID;

namespace {

// Exercises FavoritesMgr without a network: a test changes favourites, feeds in server lists with
// onUserData, answers saves with reply, and compares the recorded saves with the manager's sets.
// Time moves only when a test advances the virtual clock. The ids sort as C, A, B, because the
// first word is compared before the second and 5 is below 0x1000000000000000; the expected save
// lists rely on that order.
const ChatID A(0x1000000000000000ull, 1);
const ChatID B(0x1000000000000000ull, 2);
const ChatID C(5, 10);

// The session side replaced: saves are recorded, the chat infos' flags kept.
class RecordingFavorites : public FavoritesMgr {
public:
    // The base gets a null session, so whatever the manager needs from one has to come through the
    // overrides below.
    explicit RecordingFavorites(LoopClock* clock) : FavoritesMgr(nullptr), m_testClock(clock) {}

    bool connected = true;
    std::vector<std::pair<uint64_t, std::vector<ChatID>>> saves;
    std::map<ChatID, bool> marks;
    // Cookie of the newest save: 101 for the first, 102 for the second. It is never 0 once a save
    // went out, which matters because a pendingCookie() of 0 means that no save is in flight.
    uint32_t lastCookie = 0;

    // The reply to the last save.
    void reply(uint32_t code, uint64_t version = 0)
    {
        ZAZ::ProgressStatus r;
        r.code = code;
        r.timeStamp = version;
        r.text = code == ZAZ::ProgressStatus::Ok ? "" : "Version expired";
        onUserDataProgress(lastCookie, r);
    }

protected:
    bool isConnected() const override { return connected; }
    uint32_t sendList(uint64_t version, const std::vector<ChatID>& chats) override
    {
        // Recorded before the cookie is computed, since the cookie is derived from the new size.
        saves.emplace_back(version, chats);
        return lastCookie = 100 + static_cast<uint32_t>(saves.size());
    }
    void markChat(const ChatID& chat, bool flag) override { marks[chat] = flag; }
    LoopClock* clock() const override { return m_testClock; }

private:
    LoopClock* m_testClock;
};

// Members are destroyed in reverse order, so fav, which keeps a raw pointer to the clock, must
// stay declared after it.
struct FavoritesTest : ::testing::Test {
    ASIO::EventLoop loop{false};
    RefObj::Ptr<ClientTest::VirtualClock> clock = makeRef<ClientTest::VirtualClock>(loop);
    RecordingFavorites fav{clock.get()};

    // The destructor body runs before any member goes, so the clock is cleared while the manager
    // still exists.
    ~FavoritesTest() override { clock->clear(); }
};

TEST_F(FavoritesTest, OfflineAddIsSavedByResyncAndConfirmedByTheReply)
{
    fav.connected = false;
    fav.doAddChat(A);
    EXPECT_TRUE(fav.saves.empty());
    EXPECT_TRUE(fav.marks.at(A));
    fav.connected = true;
    fav.resync();
    ASSERT_EQ(fav.saves.size(), 1u);
    // Version 0 goes out because no server list has arrived yet.
    EXPECT_EQ(fav.saves[0], (std::pair<uint64_t, std::vector<ChatID>>{0, {A}}));
    fav.reply(ZAZ::ProgressStatus::Ok, 5);
    EXPECT_TRUE(fav.added().empty());
    EXPECT_EQ(fav.version(), 5u);
    EXPECT_EQ(fav.saves.size(), 1u); // nothing left to save
}

TEST_F(FavoritesTest, ServerListMergesWithPendingChanges)
{
    // The last argument is the record's size in bytes, 16 for each chat.
    fav.onUserData(1, {A, B}, 32);
    EXPECT_TRUE(fav.marks.at(A));
    EXPECT_TRUE(fav.marks.at(B));
    // Forgets the flags set by the first list, so that marks.at(B) below succeeds only if the
    // merge itself touched B.
    fav.marks.clear();
    fav.connected = false;
    fav.doDelChat(A);
    fav.doAddChat(C);
    // Another session's list: A still there (our removal pending), B gone (not changed here).
    fav.onUserData(2, {A}, 16);
    // The merge takes the server's {A}, removes the pending deletion A and adds the pending C,
    // which leaves {C}.
    EXPECT_EQ(fav.favorites(), (std::set<ChatID>{C}));
    EXPECT_EQ(fav.deleted(), (std::set<ChatID>{A}));
    EXPECT_EQ(fav.added(), (std::set<ChatID>{C}));
    EXPECT_FALSE(fav.marks.at(B)); // dropped by the server: flag cleared
    EXPECT_EQ(fav.version(), 2u);
    // The server list now without A: the removal is confirmed, A's flag stays as set here.
    fav.onUserData(3, {}, 0);
    EXPECT_TRUE(fav.deleted().empty());
    EXPECT_EQ(fav.favorites(), (std::set<ChatID>{C}));
}

TEST_F(FavoritesTest, StaleCookieIgnoredAndEmptyListSaved)
{
    fav.doAddChat(A);
    ASSERT_EQ(fav.saves.size(), 1u);
    ZAZ::ProgressStatus r;
    r.code = ZAZ::ProgressStatus::Ok;
    // Cookie 108 while 101 is in flight: the reply must neither confirm A nor end the wait for the
    // real one.
    fav.onUserDataProgress(fav.lastCookie + 7, r);
    EXPECT_EQ(fav.pendingCookie(), fav.lastCookie);
    fav.doDelChat(A); // waits for the save in flight
    EXPECT_EQ(fav.saves.size(), 1u);
    fav.reply(ZAZ::ProgressStatus::Ok, 4);
    ASSERT_EQ(fav.saves.size(), 2u);
    // The deletion held back during the first save goes out on version 4, which that save's reply
    // supplied. An empty list is still a save, or the last favourite could never be removed.
    EXPECT_EQ(fav.saves[1], (std::pair<uint64_t, std::vector<ChatID>>{4, {}}));
    EXPECT_EQ(FavoritesMgr::encode(fav.saves[1].second), "");
}

TEST_F(FavoritesTest, RefusedSaveWaitsForTheListMergesThenSavesOnce)
{
    fav.onUserData(3, {B}, 16);
    fav.doAddChat(A);
    ASSERT_EQ(fav.saves.size(), 1u);
    fav.reply(ZAZ::ProgressStatus::Failed); // stale version
    EXPECT_EQ(fav.saves.size(), 1u); // not sent again with the same version
    fav.doAddChat(C);                // changes meanwhile wait too
    EXPECT_EQ(fav.saves.size(), 1u);

    fav.onUserData(9, {B, A}, 32); // the current list
    ASSERT_EQ(fav.saves.size(), 2u);
    EXPECT_EQ(fav.saves[1].first, 9u);
    // A is already in the server's list, but C is not, so a save is still due, and it carries the
    // whole merged set rather than the difference.
    EXPECT_EQ(fav.saves[1].second, (std::vector<ChatID>{C, A, B}));
    fav.reply(ZAZ::ProgressStatus::Ok, 10);
    EXPECT_EQ(fav.saves.size(), 2u);
    EXPECT_TRUE(fav.added().empty());
    EXPECT_EQ(fav.retryDelayMs(), 0u);
    // Twice the longest retry delay of 300000 ms, so a forgotten timer would have fired by now.
    clock->advanceOnLoop(600000);
    EXPECT_EQ(fav.saves.size(), 2u); // no timer left behind
}

TEST_F(FavoritesTest, FailedSaveLogsItsLine)
{
    struct Case {
        uint32_t code;
        uint32_t level;
        std::string text;
    };
    const std::vector<Case> cases{
        {ZAZ::ProgressStatus::Failed, Log::PNC, "ZAZ::FavoritesMgr VersionEpired handler not implemented"},
        {7, Log::FLT, "ZAZ::FavoritesMgr fail save user data: 0x00000021, Version expired"},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so the wait caused by one refusal can't hold back the next
        // case's save.
        RecordingFavorites mgr(clock.get());
        mgr.doAddChat(A);
        TestSupport::LogCapture log;
        ZAZ::ProgressStatus r;
        r.code = c.code;
        r.errorCode = 0x21;
        r.text = "Version expired";
        mgr.onUserDataProgress(mgr.lastCookie, r);
        // Compares the whole list of lines at that level, so a second line would fail as well as a
        // missing one.
        EXPECT_EQ(log.texts(c.level), std::vector<std::string>{c.text}) << c.code;
        EXPECT_EQ(mgr.pendingCookie(), 0u) << c.code;
    }
}

// The refusal concerns version 0, but version 7 was merged in the meantime. The manager already
// holds the list it would otherwise wait for, so it saves at once.
TEST_F(FavoritesTest, ListMergedWhileTheRefusedSaveWasInFlightIsSavedOnAtOnce)
{
    fav.doAddChat(A);
    fav.onUserData(7, {B}, 16); // another session's push, ahead of the refusal
    fav.reply(ZAZ::ProgressStatus::Failed);
    ASSERT_EQ(fav.saves.size(), 2u);
    EXPECT_EQ(fav.saves[1], (std::pair<uint64_t, std::vector<ChatID>>{7, {A, B}}));
    fav.reply(ZAZ::ProgressStatus::Failed); // refused again: now it waits
    EXPECT_EQ(fav.saves.size(), 2u);
}

TEST_F(FavoritesTest, RepeatedRefusalsWaitAGrowingDelay)
{
    fav.doAddChat(A);
    std::vector<uint32_t> delays;
    for (int i = 0; i < 8; ++i) {
        const size_t before = fav.saves.size();
        // Alternates a refused version with another error code to show that both kinds of failure
        // advance the same delay.
        fav.reply(i % 2 == 0 ? ZAZ::ProgressStatus::Failed : 5u);
        delays.push_back(fav.retryDelayMs());
        // Skipped in the first round because a list that follows a first refusal releases the save
        // at once. The lists are empty, so A stays pending and each round has something to save.
        if (i > 0) fav.onUserData(20 + i, {}, 0); // the list arrives; the delay still holds
        EXPECT_EQ(fav.saves.size(), before) << i;
        clock->advanceOnLoop(fav.retryDelayMs() - 1);
        EXPECT_EQ(fav.saves.size(), before) << i;
        clock->advanceOnLoop(1);
        EXPECT_EQ(fav.saves.size(), before + 1) << i;
    }
    // Doubles from 5000 ms; the seventh value would be 320000 and is capped at 300000.
    EXPECT_EQ(delays, (std::vector<uint32_t>{5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000}));
    fav.reply(ZAZ::ProgressStatus::Ok, 50);
    EXPECT_EQ(fav.retryDelayMs(), 0u);
}

TEST_F(FavoritesTest, ResetDropsTheWaitAndTheSaveInFlight)
{
    fav.doAddChat(A);
    fav.reply(ZAZ::ProgressStatus::Failed);
    fav.reset();
    EXPECT_EQ(fav.pendingCookie(), 0u);
    EXPECT_FALSE(fav.waitingForList());
    fav.resync();
    EXPECT_EQ(fav.saves.size(), 2u);
    // Passes the 5000 ms of the first refusal, so a timer that survived reset() would show.
    clock->advanceOnLoop(10000);
    EXPECT_EQ(fav.saves.size(), 2u);
}

TEST(FavoritesRecordTest, EncodeDecodeAndTrailingBytes)
{
    const std::vector<ChatID> list{A, C};
    const std::string bytes = FavoritesMgr::encode(list);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[7]), 0x10); // little-endian first word
    EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 5);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(FavoritesMgr::decode(p, 32), list);
    // Only whole 16-byte records count: 31 bytes hold one, 15 hold none.
    EXPECT_EQ(FavoritesMgr::decode(p, 31), (std::vector<ChatID>{A}));
    EXPECT_TRUE(FavoritesMgr::decode(p, 15).empty());
    EXPECT_TRUE(FavoritesMgr::decode(nullptr, 32).empty());
}

} // namespace
