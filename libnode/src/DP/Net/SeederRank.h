#pragma once
// DP::Net::SeederRank: how the path finder judges seeders: whether a node may feed a stream to the local
// node, which of two seeders wins, which map entries are candidates, when to subscribe and how long
// a decline holds. Works on plain facts that the path finder gathers, so it has no state.
#include <cstdint>

namespace DP::Net {

class SeederRank {
public:
    // What is known of one possible seeder for one stream.
    struct Candidate {
        bool present = false; // a node exists and has a P2P connection
        uint32_t nodeId = 0;
        bool sysProxy = false;
        int32_t level = -1;     // its level in the stream's node map; -1 without an entry
        uint32_t pingCount = 0; // round-trip samples of its P2P link
        uint32_t pingMin = 0;
        uint32_t seedPriority = 0;
        uint32_t declineReason = 0;
        uint32_t declineExpiry = 0; // steady-clock second up to which the decline holds
    };
    // What is known of the stream and the local node.
    struct Stream {
        uint32_t n0 = 0;             // the stream's source node
        uint32_t mySeedPriority = 0; // the local node's seed priority in the conference
        bool hadSubscribers = false; // the stream feeds others (or did within 2.5 s)
    };

    enum class Verdict {
        Valid,
        NotConnected,
        Declined,
        NotReceiving,
        BadPing,
        HigherSeedPriority,
        FeedsOthers, // a stream that feeds others takes data only from N0 or the system proxy
    };

    static constexpr uint32_t kMaxPingMs = 20;

    // A decline that is recorded and over at nowSec (the caller clears it before judging). A node
    // without a link is invalid before its decline is looked at, so its decline stays.
    static bool declineExpired(const Candidate& c, uint32_t nowSec) noexcept
    {
        return c.present && c.declineReason != 0 && c.declineExpiry < nowSec;
    }
    static Verdict validity(const Candidate& c, const Stream& s, uint32_t nowSec) noexcept;
    // Should neu replace old? Their validities are given.
    static bool better(const Candidate& old, bool oldValid, const Candidate& neu, bool newValid,
                       const Stream& s) noexcept;
    // Is a node-map entry a candidate: the system proxy straight from N0, or a node of the local
    // node's network that receives the stream.
    static bool isCandidate(bool sysProxy, bool sameNetwork, int32_t level) noexcept;
    // A node that is not the preferred seed node gives a young stream time to find a participant
    // before it subscribes to the system proxy.
    static bool waitsForProxy(bool preferred, bool selectedIsSysProxy, uint32_t streamAgeMs) noexcept
    {
        return !preferred && selectedIsSysProxy && streamAgeMs < 1400;
    }
    // Milliseconds to wait before subscribing to a selected seeder (0: at once). A node that is not
    // the preferred seed node gives young streams time to find a participant before the proxy.
    static uint32_t subscribeDelay(bool preferred, bool selectedIsSysProxy, uint32_t streamAgeMs,
                                   bool currentSeederConnected) noexcept;
    // How long a decline of the given reason holds, in seconds.
    static uint32_t declineSeconds(uint32_t reason) noexcept;
};

} // namespace DP::Net
