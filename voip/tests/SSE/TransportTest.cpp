/*
 * Checks two rules behind a direct screen-share connection: when a received certificate
 * fingerprint counts as the pinned one, and how the fate of earlier connections moves the scores
 * that allow or forbid direct tries. The score test is one running sequence on a single object, so
 * each expected pair builds on the steps before it and the steps can't be reordered.
 */
#include "SSE/CertificatePin.h"
#include "SSE/DPTransportStat.h"

#include <gtest/gtest.h>

using qv::DPTransportStat;
using qv::SSE::CertificatePin;

TEST(CertificatePin, ComparesDigitsWithoutCaseOrSeparators)
{
    const char* upper = "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01";
    const char* lower = "abcdef0123456789abcdef0123456789abcdef01";
    struct Case {
        const char* expected;
        const char* received;
        bool match;
    };
    // The last case has 40 characters and equal sides, yet must fail: length and equality don't
    // suffice without hex digits.
    const Case cases[] = {
        {upper, lower, true}, // the signalled and the TLS layer's forms
        {lower, "ABCDEF0123456789ABCDEF0123456789ABCDEF01", true},
        {lower, "abcdef0123456789abcdef0123456789abcdef02", false},
        {"abcdef0123", "abcdef0123", false}, // not a SHA-1 fingerprint
        {"", "", false},
        {"zz:cdef0123456789abcdef0123456789abcdef01", "zz:cdef0123456789abcdef0123456789abcdef01", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CertificatePin::matches(c.expected, c.received), c.match) << c.expected;
}

TEST(DPTransportStat, ScoresFollowProbation)
{
    auto stat = RefObj::Ptr<DPTransportStat>::adopt(new DPTransportStat);
    EXPECT_TRUE(stat->isDirectAllowed(DPTransportStat::Server));
    EXPECT_TRUE(stat->isDirectAllowed(DPTransportStat::SystemProxy));
    // Each variable's address stands for one connection; the values play no part.
    int a, b, c;
    // Two direct server connections lost within their probation: (1, 1) -> (-1, -1).
    stat->assign(&a, DPTransportStat::Server);
    stat->connectionLost(&a, false);
    stat->assign(&b, DPTransportStat::Server);
    stat->connectionLost(&b, false);
    EXPECT_EQ(stat->serverScore(), -1);
    EXPECT_EQ(stat->proxyScore(), -1);
    EXPECT_FALSE(stat->isDirectAllowed(DPTransportStat::Server));
    EXPECT_FALSE(stat->isDirectAllowed(DPTransportStat::SystemProxy));
    // One surviving 60 s: (0, 1).
    stat->assign(&c, DPTransportStat::Server);
    // A reward is worth one point to the server score and two to the proxy score, so (-1, -1)
    // becomes (0, 1).
    stat->approve(&c, false);
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 1);
    // A close by the program and a loss after approval change nothing.
    stat->assign(&a, DPTransportStat::SystemProxy);
    stat->closed(&a);
    stat->connectionLost(&a, false);
    stat->connectionLost(&c, false);
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 1);
    // Limits and reset.
    for (int i = 0; i < 10; ++i) stat->reward();
    // From (0, 1), ten rewards would reach (10, 21) without the upper limit.
    EXPECT_EQ(stat->serverScore(), 5);
    EXPECT_EQ(stat->proxyScore(), 5);
    for (int i = 0; i < 12; ++i) {
        stat->assign(&a, DPTransportStat::Server);
        stat->connectionLost(&a, false);
    }
    // Each loss costs one point: 5 - 12 would be -7, but the score stops at the lower limit.
    EXPECT_EQ(stat->serverScore(), -5);
    stat->reward();
    stat->reset();
    // A reset goes to (0, 0), not back to the (1, 1) of a new object.
    EXPECT_EQ(stat->serverScore(), 0);
    EXPECT_EQ(stat->proxyScore(), 0);
    // A connection through the gateway that is lost still rewards.
    stat->assign(&b, DPTransportStat::Server);
    stat->connectionLost(&b, true);
    EXPECT_EQ(stat->serverScore(), 1);
}
