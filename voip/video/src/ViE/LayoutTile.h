#pragma once
// qv::ViE::LayoutTile: a tile of a layout: a copy of the session it shows and a 64-bit value, the
// age stamp of a tile (low 32 bits, larger = placed later, 0 = never) or the time in microseconds
// at which the Sidebar's speaker candidate was taken. Stamps come from one process-wide counter.

#include "SessionRecord.h"

#include <atomic>
#include <cstdint>

namespace qv::ViE {

struct LayoutTile {
    using SessionInfo = SessionRecord;
    static constexpr uint64_t kNoTime = (uint64_t(1) << 63) - 2;
    static constexpr int64_t kCandidateHoldUs = 5000000;

    SessionInfo session;
    uint64_t value = 0;

    uint32_t stamp() const { return uint32_t(value); }
    uint32_t id() const { return session.id; }

    static std::atomic<uint32_t> stampCounter;
    static uint32_t newStamp() { return stampCounter.fetch_add(1) + 1; }

    static LayoutTile fromSession(const SessionInfo& record) { return LayoutTile{record, newStamp()}; }
    static LayoutTile empty() { return LayoutTile{}; }
    static LayoutTile emptyCandidate() { return LayoutTile{SessionInfo{}, kNoTime}; }
    static bool isEmpty(const LayoutTile& tile) { return tile.session.id == 0; }
    // Takes the record into the candidate tile (its time restarts when the session changes): true
    // for a session with active video, or one held for 5 s. nowUs: microseconds since the epoch.
    static bool takeCandidate(LayoutTile& tile, const SessionInfo& record, int64_t nowUs);
    static bool takeCandidate(LayoutTile& tile, const SessionInfo& record);
};

} // namespace qv::ViE
