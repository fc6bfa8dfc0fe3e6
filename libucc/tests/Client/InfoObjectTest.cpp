/*
 * Checks how a user info takes new data, when it is posted to the UI and how a guest that stays
 * unresolved is logged. The first two tests work on bare UCPUserInfo objects. The other two start
 * a client on a UI loop and an IO loop, bring its connection to Established and then touch
 * resolver objects on the IO loop only. They also end alike: shutdown on the UI thread, settle,
 * then destruction on the UI thread.
 */
#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/UI/Session/AObjectInfo.h"
#include "ZAZ/UI/Session/DefaultResolver.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZAZ::UI;

namespace {

// The name goes to texts[0], which the tests read back as displayName. The uid stays 5 even where
// PublishTest applies the entry to the info of user 9.
UserEntry entry(const char* name, uint64_t v117, uint32_t v129)
{
    UserEntry e;
    e.uid = 5;
    e.texts[0] = name;
    e.value117 = v117;
    e.value129 = v129;
    return e;
}

TEST(UCPUserInfoTest, ReplyKeepsEmptyTextsPushTakesThem)
{
    auto info = makeRef<UCPUserInfo>(5, nullptr, nullptr);
    EXPECT_FALSE(info->isResolved());
    info->applyInfo(entry("Bob", 3, 7), false);
    EXPECT_TRUE(info->isResolved());
    EXPECT_EQ(info->displayName, "Bob");

    struct Case {
        bool push;
        const char* name;
        uint64_t v117;
        uint32_t v129;
        const char* wantName;
        uint64_t want117;
        uint32_t want129;
    } cases[] = {
        {false, "", 3, 7, "Bob", 3, 7},    // reply: an empty text keeps the old one
        {true, "", 3, 7, "", 3, 7},        // push: an empty text is taken
        {false, "Bob", 0, 0, "Bob", 0, 7}, // 117 = 0 replaces, 129 = 0 never does
    };
    // Every round starts again from Bob, 3, 7 with UICopyCurrent set, so the rows do not depend on
    // each other.
    for (const Case& c : cases) {
        info->displayName = "Bob";
        info->visibility = 3;
        info->source = 7;
        info->setFlag(AObjectInfo::UICopyCurrent);
        UserEntry e = entry(c.name, c.v117, c.v129);
        if (c.push)
            info->applyAll(e);
        else
            info->applyInfo(e, false);
        EXPECT_EQ(info->displayName, c.wantName);
        EXPECT_EQ(info->visibility, c.want117);
        EXPECT_EQ(info->source, c.want129);
        // The flag must fall exactly when a value differs from the starting ones: row one ends at
        // Bob, 3, 7 and keeps it, row two loses the name and row three turns 3 into 0. The
        // std::string is needed because comparing two const char pointers would compare addresses.
        const bool changed = c.want129 != 7 || c.want117 != 3 || std::string(c.wantName) != "Bob";
        EXPECT_EQ(!info->hasFlag(AObjectInfo::UICopyCurrent), changed);
    }
}

TEST(UCPUserInfoTest, ZeroUserIsResolvedSystem)
{
    auto info = makeRef<UCPUserInfo>(0, nullptr, nullptr);
    EXPECT_TRUE(info->isResolved());
    EXPECT_EQ(info->firstName, "System");
}

TEST(PublishTest, OneCopyPerChange)
{
    ClientTest::World w;
    std::unique_ptr<ClientTest::RecordingClient> client;
    w.ui.run([&] {
        client = std::make_unique<ClientTest::RecordingClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    NetClient* nc = client->netClient();
    w.io.run([&] {
        nc->io_onStateChanged(ZAZ::Authenticated);
        nc->io_onStateChanged(ZAZ::Established);
    });
    w.settle();
    // Starting the client posts work too, so the running count is kept as a baseline and only the
    // difference is checked.
    const uint64_t before = w.ui.drain();
    RefObj::Ptr<UCPUserInfo> info;
    w.io.run([&] {
        Resolver* r = nc->mainResolver();
        info.reset(static_cast<UCPUserInfo*>(r->needUserInfo(9)));
        info->applyInfo(entry("Carol", 0, 0), false);
        info->markUIBound();
        AObjectInfo::publish(info.get(), *r);
        AObjectInfo::publish(info.get(), *r);
    });
    EXPECT_EQ(w.ui.drain() - before, 1u) << "publishing twice without a change posts one copy";
    w.io.run([&] {
        // The changed name allows one more copy. The baseline is not taken again, so the
        // difference is now 2.
        info->applyInfo(entry("Caroline", 0, 0), false);
        AObjectInfo::publish(info.get(), *nc->mainResolver());
    });
    EXPECT_EQ(w.ui.drain() - before, 2u);
    // The test's own reference is dropped on the IO thread, where the info was used, and before
    // the client shuts down.
    w.io.run([&] { info = nullptr; });
    w.ui.run([&] { client->shutdown(); });
    w.settle();
    w.ui.run([&] { client.reset(); });
}

TEST(ResolverPassTest, AGuestLeftUnresolvedIsNamedByItsUserId)
{
    ClientTest::World w;
    std::unique_ptr<ClientTest::RecordingClient> client;
    w.ui.run([&] {
        client = std::make_unique<ClientTest::RecordingClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    NetClient* nc = client->netClient();
    w.io.run([&] {
        nc->io_onStateChanged(ZAZ::Authenticated);
        nc->io_onStateChanged(ZAZ::Established);
    });
    w.settle();
    TestSupport::LogCapture log;
    w.io.run([&] {
        Resolver* r = nc->mainResolver();
        const ZAZ::UserChatID room(ZAZ::ChatID(0x1000000000000007ull, 3), 0);
        AGuestInfo* guest = r->needGuestInfo(room, 4242);
        // A failing ASSERT leaves only this lambda; the shutdown steps below still run.
        ASSERT_FALSE(guest->isResolved());
        r->onResolveCompleted(); // what resolves at once leaves the lists
        r->onResolveCompleted(); // nothing more: the rest is named
    });
    EXPECT_TRUE(log.has(0x10, "] guest 4242 not resolved")) << log.lines();
    w.ui.run([&] { client->shutdown(); });
    w.settle();
    w.ui.run([&] { client.reset(); });
}

} // namespace
