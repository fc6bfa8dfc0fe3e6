#include "Utils/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using Utils::Random;

TEST(RandomTest, NextUIntXorsTwoOutputs)
{
    Random r;
    r.seed(12345);
    std::mt19937 ref(12345);
    for (int i = 0; i < 100; ++i) {
        const uint32_t y1 = ref(), y2 = ref();
        EXPECT_EQ(r.nextUInt(), y1 ^ (y2 << 16));
    }
    // The reference generator is the standard MT19937: its 10000th output for seed 5489.
    std::mt19937 std5489;
    std5489.discard(9999);
    EXPECT_EQ(std5489(), 4123659995u);
}

TEST(RandomTest, NextUInt64IsLowThenHigh)
{
    Random a, b;
    a.seed(7);
    b.seed(7);
    const uint64_t lo = b.nextUInt(), hi = b.nextUInt();
    EXPECT_EQ(a.nextUInt64(), lo | (hi << 32));
}

TEST(RandomTest, FillBytesTakesTheLowByteOfOneDrawEach)
{
    Random a, b;
    a.seed(99);
    b.seed(99);
    uint8_t bytes[30];
    a.fillBytes(bytes, sizeof(bytes));
    for (uint8_t byte : bytes) EXPECT_EQ(byte, static_cast<uint8_t>(b.nextUInt()));
    // 30 bytes took 60 generator outputs: both are in step again.
    EXPECT_EQ(a.nextUInt(), b.nextUInt());
}

TEST(RandomTest, AppendString)
{
    Random r;
    std::string s = "x";
    r.appendString(s, 0);
    EXPECT_EQ(s, "x");
    r.appendString(s, 5, "q", 1);
    EXPECT_EQ(s, "xqqqqq");
    std::string d;
    r.appendString(d, 4000);
    ASSERT_EQ(d.size(), 4000u);
    std::set<char> seen(d.begin(), d.end());
    for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(seen.size(), 62u); // every position of the default alphabet is drawn
    std::set<char> all(Random::kDefaultAlphabet, Random::kDefaultAlphabet + 62);
    EXPECT_EQ(all.size(), 62u);
    // The alphabet is indexed by nextUInt() % length.
    Random a, b;
    a.seed(3);
    b.seed(3);
    std::string abc;
    a.appendString(abc, 20, "abc", 3);
    for (char c : abc) EXPECT_EQ(c, "abc"[b.nextUInt() % 3]);
}

TEST(RandomTest, InstancesDiffer)
{
    Random a, b;
    std::string sa, sb;
    a.appendString(sa, 16);
    b.appendString(sb, 16);
    EXPECT_NE(sa, sb);
}

} // namespace
