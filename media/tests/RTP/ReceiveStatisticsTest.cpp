/*
 * Feeds made-up arrivals into ReceiveStatistics and checks the counts it reports. One test runs a
 * fresh object through each sequence of numbers; the other keeps one object across two reports, so
 * it also checks what carries over between them.
 */
#include "Media/RTP/ReceiveStatistics.h"

#include <gtest/gtest.h>

using Media::RTP::ReceiveStatistics;

TEST(ReceiveStatistics, CountsLossAcrossWrapsJumpsAndDuplicates)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> sequence;
        int64_t lost;
        uint32_t highest;
        uint64_t received;
    };
    std::vector<uint16_t> tenth;
    for (uint16_t s = 0; s < 100; ++s) {
        if (s % 10 != 5) tenth.push_back(s);
    }
    // Loss is the expected count minus the received one: 1, 2, 2, 3 spans three numbers but brings
    // four packets, hence -1. After a confirmed jump, counting starts at the confirming packet, so
    // 32772 and 32773 give 2.
    const std::vector<Case> cases = {
        {"every tenth lost", tenth, 10, 99, 90},
        {"wrap", {65534, 65535, 0, 1}, 0, 65536 + 1, 4},
        {"reordered", {1, 3, 2, 4}, 0, 4, 4},
        {"duplicate counts as received", {1, 2, 2, 3}, -1, 3, 4},
        {"a single jump is ignored", {1, 2, 32770, 3, 4}, 0, 4, 4},
        {"a jump the next packet follows restarts", {1, 2, 3, 32771, 32772, 32773}, 0, 32773, 2},
        {"far behind is ignored unless followed", {500, 501, 100, 502}, 0, 502, 3},
    };
    for (const Case& c : cases) {
        ReceiveStatistics stats(8000);
        uint32_t ts = 0;
        for (uint16_t s : c.sequence) {
            ts += 160;
            stats.Update(s, ts, ts / 8);
        }
        EXPECT_EQ(stats.CumulativeLost(), c.lost) << c.what;
        EXPECT_EQ(stats.ExtendedHighest(), c.highest) << c.what;
        EXPECT_EQ(stats.Received(), c.received) << c.what;
    }
}

TEST(ReceiveStatistics, ReportBlockCarriesIntervalLossAndJitter)
{
    ReceiveStatistics stats(8000);
    for (uint16_t s = 0; s < 100; ++s) {
        // The skipped numbers end in 5, so 99 still arrives and 100 packets are expected; 10 * 256
        // / 100 is cut to 25.
        if (s % 10 != 5) stats.Update(s, s * 160u, s * 20 + (s % 2) * 5); // every other packet 5 ms late
    }
    auto block = stats.MakeReportBlock(42);
    EXPECT_EQ(block.ssrc, 42u);
    EXPECT_EQ(block.fractionLost, 10 * 256 / 100);
    EXPECT_EQ(block.cumulativeLost, 10);
    EXPECT_EQ(block.extendedHighestSequence, 99u);
    // |D| is 40 units (5 ms) for almost every pair: the estimate settles near 40.
    EXPECT_NEAR(double(block.jitter), 40.0, 6.0);
    // The first report closed its interval, so these arrivals give fraction 0 while the cumulative
    // 10 stays.
    for (uint16_t s = 100; s < 200; ++s) stats.Update(s, s * 160u, s * 20);
    block = stats.MakeReportBlock(42);
    EXPECT_EQ(block.fractionLost, 0); // nothing lost in this interval
    EXPECT_EQ(block.cumulativeLost, 10);
}
