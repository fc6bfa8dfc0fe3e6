#pragma once
// qv::ViE statistics records: one capture period (CaptureStats), the render statistics of a channel
// (QualityStats), per-stream counters (StreamStats) and the snapshot a channel builds at every
// statistics tick (ChannelStats).

#include "Utils/Result.h"
#include "ViE/Error.h"
#include "ViE/Types.h"

#include <array>
#include <cstdint>
#include <string>

namespace qv::ViE {

struct CaptureStats {
    VideoSize source;
    VideoSize scaled; // 0x0 without scaling
    int32_t sourceRate = -1;
    int32_t preEncodingRate = -1;
    int32_t postEncodingRate = -1;

    bool operator!=(const CaptureStats& o) const
    {
        return source != o.source || scaled != o.scaled || sourceRate != o.sourceRate ||
               preEncodingRate != o.preEncodingRate || postEncodingRate != o.postEncodingRate;
    }
    bool operator==(const CaptureStats& o) const { return !(*this != o); }
    // Forced overuse: the encoding rates at 49 %.
    void reduce();
};

struct QualityStats {
    struct Entry {
        uint32_t received = 0;
        uint32_t rendered = 0;
        uint32_t samples = 0;
        float ratio = 0.0f;
    };

    int32_t quality = QT_720P;
    int32_t requestedQuality = QT_720P;
    uint32_t streamLimit = kSourceTypeCount;
    uint32_t requestedStreams = kSourceTypeCount;
    std::array<Entry, 3> entries{};
    bool degraded = false;

    // Error::QualityOutOfRange for a type above 2; a negative type does nothing.
    Utils::Result<void, Error> add(uint32_t receivedRate, uint32_t renderedRate, int32_t qualityType);
    // Forced overuse: every entry with samples renders 49 % of what it received.
    void reduce();
    bool operator!=(const QualityStats& o) const;
    std::string toString() const;
};

struct StreamStats {
    uint32_t ssrc = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameRate = 0;
    uint32_t bitrateBps = 0;
    uint64_t packets = 0;
    uint64_t bytes = 0;
    uint32_t packetsLost = 0;
    uint32_t nacks = 0;
    uint32_t plis = 0;
    uint64_t retransmittedPackets = 0;
    uint32_t captureRate = 0; // the capture's source rate, for a sent layer
    uint32_t keyFrames = 0;
    uint32_t deltaFrames = 0;
    uint32_t fractionLost = 0; // 0-255, as the last report said
    uint32_t uniqueNacks = 0;  // sequence numbers asked for
    // A received stream's further counters.
    uint64_t retransmittedBytes = 0;
    uint32_t renderedRate = 0; // frames handed to the UI per second
    uint32_t jitter = 0;
    bool bss = false;
};

struct ChannelStats {
    CaptureStats capture;
    bool captureDownscaled = false;
    QualityStats render;
    std::array<StreamStats, 3> send{};
    std::array<StreamStats, kSourceTypeCount> receive{};
    uint32_t networkLevel = 0;
    bool p2p = false;
};

} // namespace qv::ViE
