#include "Media/Jitter/JitterBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using Media::Jitter::JitterBuffer;
using Media::Jitter::JitterPacket;
using Kind = JitterBuffer::Output::Kind;
using Stretch = JitterBuffer::Output::Stretch;
using Result = JitterBuffer::InsertResult;

namespace {

// 20 ms G.722 packets: 160 timestamp units at the 8000 Hz clock.
JitterPacket packet(uint16_t seq, uint32_t ssrc = 7, uint32_t ts0 = 1000)
{
    JitterPacket p;
    p.ssrc = ssrc;
    p.sequenceNumber = seq;
    p.timestamp = ts0 + uint32_t(uint16_t(seq - 100)) * 160;
    p.payloadType = 9;
    p.payload.assign(160, uint8_t(seq));
    return p;
}

// Plays the buffer out at 10 ms a step the way a receive stream does: a new piece is popped
// whenever less than 10 ms of decoded audio is left; a shortened or lengthened packet plays 5 ms
// shorter or longer (a pitch period), a wait plays its 10 ms.
struct Player {
    JitterBuffer& buffer;
    int64_t queuedTs = 0;
    std::vector<int> played; // sequence numbers; -1 for a concealed packet time
    int nothing = 0;
    int waits = 0;

    explicit Player(JitterBuffer& b) : buffer(b) {}

    void tick(int64_t nowMs)
    {
        while (queuedTs < 80) {
            auto out = buffer.Pop(nowMs + queuedTs / 8); // after what is still queued
            if (out.kind == Kind::Nothing) {
                ++nothing;
                return;
            }
            if (out.kind == Kind::Wait)
                ++waits;
            else
                played.push_back(out.kind == Kind::Packet ? int(out.packet.sequenceNumber) : -1);
            queuedTs += out.durationTs;
            if (out.stretch == Stretch::Shorten) queuedTs -= 40;
            if (out.stretch == Stretch::Lengthen) queuedTs += 40;
        }
        queuedTs -= 80;
    }
};

} // namespace

TEST(JitterBuffer, AbsorbsReorderingAndDropsDuplicatesAndLatePackets)
{
    JitterBuffer buffer({});
    Player player{buffer};
    // Arrival order over time (one slot = 20 ms): 101 and 102 swapped, 104 twice, 106 missing,
    // 103 once more far too late.
    const std::vector<std::vector<uint16_t>> slots = {{100}, {102}, {101}, {103}, {104, 104}, {105}, {}, {107},
                                                      {108}, {103}, {109}, {110}, {},         {},    {}};
    std::vector<Result> results;
    int64_t now = 0;
    for (const auto& slot : slots) {
        for (uint16_t seq : slot) results.push_back(buffer.Insert(packet(seq), now));
        now += 20;
        player.tick(now - 10);
        player.tick(now);
    }
    EXPECT_EQ(results[5], Result::Duplicate);
    EXPECT_EQ(results[9], Result::Late);
    const std::vector<int> expected = {100, 101, 102, 103, 104, 105, -1, 107, 108, 109, 110};
    ASSERT_GE(player.played.size(), expected.size());
    EXPECT_EQ(std::vector<int>(player.played.begin(), player.played.begin() + long(expected.size())), expected);
    const auto stats = buffer.GetStats();
    EXPECT_EQ(stats.duplicates, 1u);
    EXPECT_EQ(stats.late, 1u);
}

TEST(JitterBuffer, TargetDelayFollowsMeasuredJitter)
{
    JitterBuffer buffer({});
    Player player{buffer};
    std::mt19937 random(5);
    uint16_t seq = 100;
    int64_t base = 0;
    auto run = [&](int packets, int maxDelayMs) {
        // Each step is 10 ms; a packet is sent every other step and arrives 0..maxDelayMs later.
        std::multimap<int64_t, JitterPacket> inFlight;
        for (int64_t now = 0, sent = 0; now < packets * 20; now += 10) {
            if (now % 20 == 0 && sent < packets) {
                inFlight.emplace(now + int64_t(random() % uint32_t(maxDelayMs + 1)), packet(seq++));
                ++sent;
            }
            while (!inFlight.empty() && inFlight.begin()->first <= now) {
                (void)buffer.Insert(inFlight.begin()->second, base + inFlight.begin()->first);
                inFlight.erase(inFlight.begin());
            }
            player.tick(base + now);
        }
        base += packets * 20;
    };
    // Without jitter: the spread's first bucket and one packet.
    run(200, 0);
    EXPECT_EQ(buffer.GetStats().targetDelayMs, 25);
    EXPECT_EQ(buffer.GetStats().concealed, 0u);
    run(300, 100);
    // The 95th percentile of 0-100 ms plus one packet.
    const int rough = buffer.GetStats().targetDelayMs;
    EXPECT_GE(rough, 110);
    EXPECT_LE(rough, 130);
    run(300, 0);
    EXPECT_EQ(buffer.GetStats().targetDelayMs, 25);
    // Once the target has grown, the jittery packets mostly make it in time.
    int lost = 0;
    for (int s : player.played) lost += s < 0;
    EXPECT_LT(lost, 40);
}

TEST(JitterBuffer, ResynchronisesOnASequenceJumpOrANewSsrcConfirmedByTheNextPacket)
{
    struct Case {
        const char* what;
        JitterPacket first, second;
    };
    const std::vector<Case> cases = {
        {"sequence jump of 32768", packet(uint16_t(120 + 32768)), packet(uint16_t(121 + 32768))},
        {"sequence jump of 5000", packet(5120), packet(5121)},
        {"new SSRC", packet(500, 8), packet(501, 8)},
        {"timestamp jump of a minute", packet(120, 7, 1000 + 8000 * 60), packet(121, 7, 1000 + 8000 * 60)},
    };
    for (const Case& c : cases) {
        JitterBuffer buffer({});
        Player player{buffer};
        for (uint16_t seq = 100; seq < 110; ++seq) {
            (void)buffer.Insert(packet(seq), seq * 20);
            player.tick(seq * 20);
            player.tick(seq * 20 + 10);
        }
        // A stray packet alone is refused and leaves the stream as it was.
        EXPECT_EQ(buffer.Insert(c.first, 2200), Result::Refused) << c.what;
        EXPECT_EQ(buffer.Insert(packet(110), 2200), Result::Accepted) << c.what;
        EXPECT_EQ(buffer.Insert(c.first, 2210), Result::Refused) << c.what;
        EXPECT_EQ(buffer.Insert(c.second, 2230), Result::Resynchronised) << c.what;
        JitterPacket third = c.second;
        third.sequenceNumber++;
        third.timestamp += 160;
        EXPECT_EQ(buffer.Insert(third, 2250), Result::Accepted) << c.what;
        player.played.clear();
        for (int i = 0; i < 10; ++i) player.tick(2250 + i * 10);
        ASSERT_FALSE(player.played.empty()) << c.what;
        EXPECT_EQ(player.played.front(), int(c.second.sequenceNumber)) << c.what;
        EXPECT_EQ(buffer.GetStats().resyncs, 1u) << c.what;
    }
}

TEST(JitterBuffer, MemoryStaysBoundedWhateverArrives)
{
    JitterBuffer::Config config;
    config.maxPackets = 50;
    JitterBuffer buffer(config);
    std::mt19937 random(1);
    for (int i = 0; i < 20000; ++i) {
        JitterPacket p = packet(uint16_t(random()), 7, random());
        if (i % 3) p = packet(uint16_t(i));
        p.payload.resize(random() % 2000);
        (void)buffer.Insert(std::move(p), i);
        ASSERT_LE(buffer.GetStats().packets, 50u);
    }
    EXPECT_GT(buffer.GetStats().refused, 0u);
}

TEST(JitterBuffer, ClockDriftKeepsTheDelayNearTheTarget)
{
    for (int ppm : {-20000, 20000}) { // the sender's clock 2 % slow or fast
        JitterBuffer buffer({});
        Player player{buffer};
        uint16_t seq = 100;
        int64_t nextSendUs = 0;
        int maxBuffered = 0;
        for (int64_t nowMs = 0; nowMs < 60000; nowMs += 10) {
            while (nextSendUs <= nowMs * 1000) {
                (void)buffer.Insert(packet(seq++), nowMs);
                nextSendUs += 20000 * 1000000LL / (1000000 + ppm);
            }
            player.tick(nowMs);
            if (nowMs > 1000) maxBuffered = std::max(maxBuffered, buffer.GetStats().bufferedMs);
        }
        const auto stats = buffer.GetStats();
        EXPECT_LE(maxBuffered, stats.targetDelayMs + 60) << ppm;
        // A fast sender's surplus is played faster and a slow sender's gap slower; no packet that
        // came is thrown away.
        EXPECT_EQ(stats.discarded, 0u) << ppm;
        if (ppm > 0)
            EXPECT_GT(stats.shortened, 0u) << ppm;
        else
            EXPECT_GT(stats.lengthened + stats.waits, 0u) << ppm;
        // 60 s of 2 % drift is 60 packets one way or the other, not a growing backlog or silence.
        EXPECT_LE(stats.discarded + stats.concealed, 80u) << ppm;
        EXPECT_LE(player.nothing, 20) << ppm;
    }
}

namespace {

// A 20 ms packet stream on simulated time: sent every 20 ms, each dropped when lost() says so and
// delayed by 0..maxJitterMs; the player pulls every 10 ms. Counts what the buffer did with it.
struct Outcome {
    int dropped = 0;
    double meanDelayMs = 0;  // the play position behind the fastest arrival, from 2 s on
    double meanTargetMs = 0; // over the same pulls
    int lastDelayMs = 0;
    int lastTargetMs = 0;
    int concealedBeforeEnd = 0;
    JitterBuffer::Stats stats;
};

template <class Lost>
Outcome play(int packets, int maxJitterMs, uint32_t seed, Lost lost)
{
    JitterBuffer buffer({});
    Player player{buffer};
    std::mt19937 random(seed);
    std::multimap<int64_t, JitterPacket> inFlight;
    Outcome run;
    double delays = 0, targets = 0;
    int samples = 0;
    uint16_t seq = 100;
    for (int64_t now = 0; now < packets * 20 + 1000; now += 10) {
        if (now % 20 == 0 && now < packets * 20) {
            const uint16_t s = seq++;
            const int64_t delay = maxJitterMs ? int64_t(random() % uint32_t(maxJitterMs + 1)) : 0;
            if (now + 20 < packets * 20 && lost(s))
                ++run.dropped;
            else
                inFlight.emplace(now + delay, packet(s));
        }
        while (!inFlight.empty() && inFlight.begin()->first <= now) {
            (void)buffer.Insert(inFlight.begin()->second, inFlight.begin()->first);
            inFlight.erase(inFlight.begin());
        }
        player.tick(now);
        const auto stats = buffer.GetStats();
        if (now >= 2000 && now < packets * 20) {
            delays += stats.delayMs;
            targets += stats.targetDelayMs;
            ++samples;
        }
    }
    run.meanDelayMs = delays / samples;
    run.meanTargetMs = targets / samples;
    run.stats = buffer.GetStats();
    // Concealments up to the last packet played (after it the stream has ended).
    const auto end = std::find_if(player.played.rbegin(), player.played.rend(), [](int s) { return s >= 0; });
    run.concealedBeforeEnd = int(std::count(end, player.played.rend(), -1));
    run.lastDelayMs = run.stats.delayMs;
    run.lastTargetMs = run.stats.targetDelayMs;
    return run;
}

// Gilbert-Elliott loss: 10 % of packets in bursts of 3 on average.
struct Bursts {
    std::mt19937 random;
    bool bad = false;
    explicit Bursts(uint32_t seed) : random(seed) {}
    bool operator()(uint16_t)
    {
        const double u = double(random()) / double(std::mt19937::max());
        bad = bad ? u >= 1.0 / 3.0 : u < 0.1 / 0.9 / 3.0;
        return bad;
    }
};

} // namespace

// Each lost packet time is concealed once, whatever the length of the burst, and moves the play
// position on; the delay comes back to the target and no packet that arrived is thrown away.
TEST(JitterBuffer, BurstsAreConcealedOnceAndTheDelayComesBack)
{
    struct Case {
        const char* what;
        int jitterMs;
    };
    for (const Case& c : {Case{"no jitter", 0}, Case{"0-60 ms jitter", 60}}) {
        Bursts bursts(11);
        const Outcome run = play(750, c.jitterMs, 3, bursts);
        ASSERT_GT(run.dropped, 40) << c.what;
        // A slot is concealed when its packet was lost or came after its time, and only then.
        EXPECT_EQ(run.concealedBeforeEnd, run.dropped + int(run.stats.late)) << c.what;
        EXPECT_EQ(run.stats.discarded, 0u) << c.what;
        if (c.jitterMs == 0) {
            EXPECT_EQ(run.stats.late, 0u) << c.what;
        }
        EXPECT_LE(run.meanDelayMs, run.meanTargetMs + 20) << c.what;
        EXPECT_LE(run.lastDelayMs, run.lastTargetMs + 20) << c.what;
    }
    // Three in a row: three concealments.
    const Outcome three = play(100, 0, 1, [](uint16_t s) { return s >= 150 && s < 153; });
    EXPECT_EQ(three.concealedBeforeEnd, 3);
}

// With 0-120 ms of jitter and no loss the buffer fills to a target of the jitter's 95th percentile
// and waits for a packet that is still within it: hardly any packet comes too late.
TEST(JitterBuffer, FillsToTheTargetAndWaitsForPacketsWithinIt)
{
    const Outcome run = play(750, 120, 9, [](uint16_t) { return false; });
    EXPECT_GE(run.lastTargetMs, 120);
    EXPECT_LE(run.lastTargetMs, 160);
    EXPECT_NEAR(run.meanDelayMs, run.meanTargetMs, 20.0);
    EXPECT_LE(run.stats.late, 8u); // of 750
    EXPECT_EQ(run.stats.discarded, 0u);
}


// The target is the jitter's 95th percentile plus one packet, not rounded up past it, and the
// delay stays at the target: after losses (a wait for a missing packet ends above it) the excess
// is taken off even when it is smaller than a correction's usual start.
TEST(JitterBuffer, TheDelaySettlesAtTheTargetTheJitterNeeds)
{
    for (const int jitterMs : {65, 90, 120}) {
        const double needed = 0.95 * jitterMs + 20;
        const Outcome clean = play(750, jitterMs, 9, [](uint16_t) { return false; });
        EXPECT_LE(clean.meanTargetMs, needed + 3) << jitterMs;
        EXPECT_GE(clean.meanTargetMs, needed - 3) << jitterMs;
        std::mt19937 random(5);
        const Outcome lossy =
            play(750, jitterMs, 9, [&](uint16_t) { return double(random()) / double(std::mt19937::max()) < 0.1; });
        EXPECT_LE(lossy.meanDelayMs, lossy.meanTargetMs + 4) << jitterMs;
        EXPECT_LE(lossy.stats.late, 8u) << jitterMs;
    }
}

// The first seconds at 0-120 ms of jitter: a packet that comes after its time makes the buffer
// grow at once, so the start loses few packets as late, and the delay after it is no higher.
TEST(JitterBuffer, AtLargeJitterTheStartLosesFewPacketsAndTheDelayStaysWhatTheJitterNeeds)
{
    uint64_t late = 0;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const Outcome start = play(150, 120, seed, [](uint16_t) { return false; });
        late += start.stats.late;
        const Outcome whole = play(750, 120, seed, [](uint16_t) { return false; });
        EXPECT_LE(whole.meanTargetMs, 0.95 * 120 + 20 + 8) << seed;
        EXPECT_NEAR(whole.meanDelayMs, whole.meanTargetMs, 10.0) << seed;
        EXPECT_EQ(whole.stats.late - start.stats.late, 0u) << seed;
    }
    EXPECT_LE(late, 12u) << "of 750 in the first three seconds of five streams";
}

// A lost packet is concealed at once when the play position is already past the spread of the
// arrivals; the few waits left are for packets that may still come in time.
TEST(JitterBuffer, ALostPacketIsNotWaitedForBeyondTheMeasuredSpread)
{
    for (const int jitterMs : {0, 60}) {
        std::mt19937 random(3);
        const Outcome run =
            play(750, jitterMs, 4, [&](uint16_t) { return double(random()) / double(std::mt19937::max()) < 0.1; });
        ASSERT_GT(run.dropped, 50) << jitterMs;
        // Of 82 losses hardly one is waited for, and waiting less loses no packet that came.
        EXPECT_LE(run.stats.waits, 4u) << jitterMs;
        EXPECT_LE(run.stats.late, 2u) << jitterMs;
        EXPECT_EQ(run.concealedBeforeEnd, run.dropped + int(run.stats.late)) << jitterMs;
    }
}
