// Favourites of one account on two of its sessions against the local service over TLS: a chat
// pinned on one session is merged on the other; two sessions saving on the same version end
// with both chats on both and at most one refused save, retried once; a save on a version the
// session never heard of is refused and retried only at the back-off's pace, never as a load,
// until the next login brings the record, which is merged and saved once.
#include "ClientSupport/DevChatSession.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "TestSupport/TempDir.h"
#include "UCP/PKT/UserData.h"
#include "ZAZ/UI/Chats/FavoritesMgr.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace ClientTest;
using ZAZ::ChatID;

namespace {

const ChatID kOne(0x1000000000000000ull, 0x11);
const ChatID kTwo(0x1000000000000000ull, 0x22);

struct Session : DevChatSession<> {
    ZAZ::UI::NetClient* nc() const { return client->netClient(); }
    // The favourites as the network side holds them (read on the loop).
    std::set<ChatID> favorites()
    {
        std::set<ChatID> out;
        w.io.run([&] { out = nc()->favorites()->favorites(); });
        return out;
    }
    void pin(const ChatID& chat)
    {
        w.ui.run([&] { ZAZ::UI::FavoritesMgr::setFavorite(nc(), chat, true); });
    }
};

class FavouritesDevService : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, m_dir));
        chat->recordPackets(1u << 20);
        url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        for (const auto& d : chat->demoUsers())
            if (d.login == "alice") alice = d;
        ASSERT_NE(alice.id, 0u);
        a.start(url, alice);
        b.start(url, alice);
        ASSERT_TRUE(a.until([&] { return a.client->saw("ready"); }));
        ASSERT_TRUE(b.until([&] { return b.client->saw("ready"); }));
    }
    void TearDown() override
    {
        a.stop();
        b.stop();
        server->stop();
        chat.reset();
        server.reset();
    }
    // UserData packets of the sessions, each checked to have the u64 at offset 32 zero.
    size_t saves() const
    {
        size_t n = 0;
        for (const auto& r : chat->received()) {
            if (r.type != UCP::PKT::UserData::kType) continue;
            uint64_t word = 1;
            if (r.bytes.size() >= 40) std::memcpy(&word, r.bytes.data() + 32, 8);
            EXPECT_EQ(word, 0u) << "the u64 at offset 32 of a UserData packet";
            ++n;
        }
        return n;
    }

    TestSupport::TempDir m_tmp{"tk-favourites"};
    std::string m_dir = m_tmp.path;
    std::string url;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice;
    Session a, b;
};

} // namespace

TEST_F(FavouritesDevService, PinnedOnOneSessionIsMergedOnTheOther)
{
    a.pin(kOne);
    ASSERT_TRUE(b.until([&] { return b.favorites().contains(kOne); })) << "pushed to the other session";
    ASSERT_TRUE(a.until([&] {
        uint64_t v = 0;
        a.w.io.run([&] { v = a.nc()->favorites()->version(); });
        return v != 0;
    })) << "the save's reply carries the stored version";
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(a.favorites(), (std::set<ChatID>{kOne}));
}

TEST_F(FavouritesDevService, SavesOnTheSameVersionConvergeWithoutALoop)
{
    a.pin(kOne);
    b.pin(kTwo);
    const std::set<ChatID> both{kOne, kTwo};
    ASSERT_TRUE(a.until([&] { return a.favorites() == both; }));
    ASSERT_TRUE(b.until([&] { return b.favorites() == both; }));
    // Let both sessions settle, with time for a retry that should not come.
    a.w.advance(10000, 1000);
    b.w.advance(10000, 1000);
    EXPECT_LE(saves(), 3u) << "two saves and at most one retry";
    EXPECT_GE(saves(), 2u);
}

TEST_F(FavouritesDevService, StaleSaveBacksOffAndTheNextLoginsRecordIsMergedAndSavedOnce)
{
    // Chats the service resolves: the session lives through the back-off's virtual minutes.
    const ChatID withBob = DevService::Chat::Module::privateChatId(alice.id, 102);
    const ChatID withCarol = DevService::Chat::Module::privateChatId(alice.id, 103);
    // A session since gone saved withCarol: neither of alice's sessions heard of that version.
    const std::string record = ZAZ::UI::FavoritesMgr::encode({withCarol});
    const uint64_t stored = chat->storeUserData(alice.id, 1, record);
    // The save in flight (0: none) and the delay the manager waits.
    auto state = [&] {
        std::pair<uint32_t, uint32_t> out;
        a.w.io.run([&] {
            const ZAZ::UI::FavoritesMgr* f = a.nc()->favorites();
            out = {f->pendingCookie(), f->retryDelayMs()};
        });
        return out;
    };
    a.pin(withBob);
    for (uint32_t delay : {5000u, 10000u, 20000u}) {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(a.until([&] { return state() == std::make_pair(0u, delay); })) << "refused";
        const size_t before = saves();
        a.w.advance(delay - 1000, 1000);
        EXPECT_EQ(state().first, 0u) << "no save before the delay";
        a.w.advance(1000, 1000);
        ASSERT_TRUE(a.until([&] { return saves() == before + 1; }))
            << "saved again with the held version";
    }
    EXPECT_EQ(saves(), 4u);
    EXPECT_EQ(a.favorites(), (std::set<ChatID>{withBob}));

    ASSERT_TRUE(a.reconnect());
    const std::set<ChatID> both{withBob, withCarol};
    ASSERT_TRUE(a.until([&] { return a.favorites() == both; })) << "merged with the login's record";
    ASSERT_TRUE(a.until([&] {
        uint64_t v = 0;
        a.w.io.run([&] { v = a.nc()->favorites()->version(); });
        return v > stored;
    })) << "saved on top of the stored version";
    ASSERT_TRUE(b.until([&] { return b.favorites() == both; })) << "the merged save reaches the other session";
    a.w.advance(400000, 5000);
    b.w.advance(400000, 5000);
    // The login's own save can go out before the record is merged: refused, then saved at once.
    EXPECT_GE(saves(), 5u);
    EXPECT_LE(saves(), 6u);
}
