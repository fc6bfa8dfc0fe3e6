/*
 * Pure rules for choosing a seeder: whether a node may serve, which of two is better, and how long
 * to wait before subscribing or asking again after a decline. Nothing is stored here.
 */
#include "DP/Net/SeederRank.h"

namespace DP::Net {

SeederRank::Verdict SeederRank::validity(const Candidate& c, const Stream& s, uint32_t nowSec) noexcept
{
    if (!c.present) return Verdict::NotConnected;
    // The expiry second still counts: a decline until 100 holds at 100 and ends at 101.
    if (c.declineReason != 0 && c.declineExpiry >= nowSec) return Verdict::Declined;
    if (c.level < 0) return Verdict::NotReceiving;
    if (!c.sysProxy) {
        if (c.pingCount == 0 || c.pingMin > kMaxPingMs) return Verdict::BadPing;
        if (c.nodeId != s.n0 && s.mySeedPriority < c.seedPriority) return Verdict::HigherSeedPriority;
    }
    // Once the stream has had subscribers, only a system proxy or the stream's first node stays
    // valid.
    if (!s.hadSubscribers) return Verdict::Valid;
    return (c.sysProxy || c.nodeId == s.n0) ? Verdict::Valid : Verdict::FeedsOthers;
}

bool SeederRank::better(const Candidate& old, bool oldValid, const Candidate& neu, bool newValid,
                        const Stream& s) noexcept
{
    if (!newValid) return false;
    if (!oldValid) return true;
    if (old.nodeId == neu.nodeId) return true;
    // Ordinary nodes beat the first node, which beats a system proxy. Between ordinary nodes the
    // lower seedPriority wins and a tie keeps the old one.
    if (neu.sysProxy) return false;
    if (old.sysProxy) return true;
    if (neu.nodeId == s.n0) return false;
    if (old.nodeId == s.n0) return true;
    return neu.seedPriority < old.seedPriority;
}

bool SeederRank::isCandidate(bool sysProxy, bool sameNetwork, int32_t level) noexcept
{
    if (sysProxy) return level == 1;
    if (sameNetwork) return level >= 0;
    return false;
}

uint32_t SeederRank::subscribeDelay(bool preferred, bool selectedIsSysProxy, uint32_t streamAgeMs,
                                    bool currentSeederConnected) noexcept
{
    // A stream 400 ms old waits another 1100 ms.
    if (waitsForProxy(preferred, selectedIsSysProxy, streamAgeMs)) return 1500 - streamAgeMs;
    return currentSeederConnected ? 200 : 0;
}

uint32_t SeederRank::declineSeconds(uint32_t reason) noexcept
{
    switch (reason) {
    case 1:
    case 3: return 5;
    case 2: return 120;
    default: return 30;
    }
}

} // namespace DP::Net
