// Stream subscription between two linked nodes over loopback TCP: the seeder answers with its
// confirmation and stored data, feeds new data, and drops the subscriber when the link closes.
#include "DP/Packets/P2PPackets.h"
#include "DP/TestSDM.h"
#include "Loopback.h"
#include "Stream/StreamFixture.h"

#include <gtest/gtest.h>

using DP::Packets::P2PStrmData;
using DPTest::Loopback;
using DPTest::TestHost;

namespace {

// Keeps what the confirmation carried, because the packet handed to the callback may be gone by
// the time the test checks it. Overriding one overload of onSubscribed hides the others, so the
// using line brings them back into view.
class Viewer : public DPTest::Stream {
public:
    using Stream::Stream;
    using Stream::onSubscribed;
    void onSubscribed(DP::Packets::P2PStrmSubscribed* p, uint32_t peer, ASIO::IOStream*) override
    {
        // The link supplies the peer's node id separately from the packet, so the test can check
        // that node 9 answered.
        firstIndex = p->firstIndex();
        seeder = peer;
    }
    uint32_t firstIndex = 0;
    uint32_t seeder = 0;
};

} // namespace

TEST(P2PSubscribe, TheSeederSendsItsStoredDataThenNewDataUntilTheLinkCloses)
{
    TestHost a{7, 0xA1, "7:a"}, b{9, 0xB2, "9:b"};
    a.nodes[9] = {0xB2, 0};
    b.nodes[7] = {0xA1, 0};
    auto n0 = makeRef<DPTest::Node>(9, 0xB2);
    auto source = makeRef<DPTest::Stream>(1, 2, 1, "test", n0.get());
    auto viewer = makeRef<Viewer>(1, 2, 1, "test", n0.get());
    source->init();
    viewer->init();
    // Seven packets go in before anyone subscribes. The viewer later gets indexes 3 to 7, which
    // makes five stored packets and a first index of 7 - 5 + 1 = 3.
    for (uint32_t i = 1; i <= 7; ++i) {
        auto* p = new P2PStrmData(1, 2, 4, i, "d", 1);
        source->onSeederData(p);
        // Drops the test's own reference; the stream still has to send this data later, after the
        // subscription.
        p->release();
    }
    b.streams[2] = source;
    a.streams[2] = viewer;
    {
        Loopback lb(b);
        lb.dial(a, 9, 0xB2);
        // Both ends must have reported once before the subscription goes out.
        ASSERT_TRUE(lb.pump([&] { return a.figures >= 1 && b.figures >= 1; }));
        lb.clientLink->sendSubscribe(1, 2, 0);
        ASSERT_TRUE(lb.pump([&] { return viewer->lastIndex() == 7; }));
        EXPECT_EQ(viewer->firstIndex, 3u);
        EXPECT_EQ(viewer->seeder, 9u);
        EXPECT_EQ(static_cast<DP::TestSDM*>(viewer->sdm())->stored().size(), 5u);
        ASSERT_EQ(source->subscribers().size(), 1u);

        auto* fresh = new P2PStrmData(1, 2, 4, 8, "e", 1);
        source->onSeederData(fresh);
        fresh->release();
        ASSERT_TRUE(lb.pump([&] { return viewer->lastIndex() == 8; }));

        // The viewer's end closes, and the seeder has to notice this from the socket alone.
        lb.client->close();
        ASSERT_TRUE(lb.pump([&] { return source->subscribers().empty(); }));
        // The peer's close is the only error the seeder's side saw.
        for (auto& e : lb.acceptedErrors) EXPECT_EQ(e, "End of file");
    }
    // Locals are destroyed in reverse order, so n0 goes before the two hosts. Emptying the maps
    // here keeps them from still naming streams built on n0 at that point.
    a.streams.clear();
    b.streams.clear();
}
