/*
 * Decides when a speaker candidate may be used, restarting its hold time whenever the session id
 * changes.
 */
#include "ViE/LayoutTile.h"

#include <chrono>

namespace qv::ViE {

std::atomic<uint32_t> LayoutTile::stampCounter{0};

bool LayoutTile::takeCandidate(LayoutTile& tile, const SessionInfo& record, int64_t nowUs)
{
    // Must run before the record is stored, or the change of id would go unseen. A candidate
    // without video taken at 1000000 qualifies from 6000000.
    if (record.id != tile.session.id) tile.value = uint64_t(nowUs);
    tile.session = record;
    if (record.id == 0) return false;
    if (record.hasMedia(4, 1)) return true;
    if (tile.value == kNoTime) return false;
    return nowUs - int64_t(tile.value) >= kCandidateHoldUs;
}

bool LayoutTile::takeCandidate(LayoutTile& tile, const SessionInfo& record)
{
    using namespace std::chrono;
    return takeCandidate(tile, record, duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace qv::ViE
