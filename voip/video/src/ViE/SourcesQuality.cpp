/*
 * Chooses a quality level for each of 25 slots from the layout, the mask of shown slots and
 * explicit requests. update() walks the slots and activates, releases or re-rates them, while
 * Slot::request() limits how often a default level may change. quality() and activeSlots() read
 * the result.
 */
#include "ViE/SourcesQuality.h"

#include <bitset>
#include <chrono>
#include <string>

namespace qv::ViE {

// The fallback clock is steady, so a change of the system time cannot stretch or cut the hold-off.
SourcesQuality::SourcesQuality(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] {
            using namespace std::chrono;
            return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        };
}

// A refused request is not queued; a later update() has to ask again. An accepted one restarts the
// hold-off even if the level is the same.
bool SourcesQuality::Slot::request(int32_t q, bool forced, int64_t nowUs)
{
    if (!forced && changedUs && nowUs - *changedUs < kHoldOffUs) return false;
    quality = q;
    changedUs = nowUs;
    return true;
}

void SourcesQuality::update(int32_t layout, int32_t q, int32_t p, uint32_t mask,
                            const std::map<uint32_t, int32_t>& requested)
{
    const size_t shown = std::bitset<25>(mask & 0x1FFFFFFu).count();
    int32_t f = q;
    // With layout 1 and mask 0x1F, five slots are shown, so level 0 becomes 1; with four it stays
    // 0.
    if ((layout == 0 || (layout == 1 && shown > 4)) && q == 0) f = 1;
    if (layout == 1 && shown > 4 && p == 0) p = 1;
    const int64_t now = m_clock();
    for (uint32_t n = 0; n < 25; ++n) {
        Slot& slot = m_slots[n];
        if (layout != m_layout && slot.active) {
            // Clearing the time lets the new layout's level apply at once.
            slot.changedUs.reset();
            slot.active = false;
        }
        if (mask & (1u << n)) {
            if (!slot.active) {
                slot.active = true;
                slot.changedUs.reset();
            }
            const auto it = requested.find(n);
            if (it != requested.end()) {
                slot.quality = it->second;
                // Explicit requests skip the hold-off but start it, so falling back to the default
                // level has to wait.
                slot.changedUs = now;
            } else {
                slot.request(layout == 0 && n == 0 ? p : f, false, now);
            }
        } else if (slot.active) {
            slot.active = false;
            slot.changedUs.reset();
        }
    }
    m_layout = layout;
}

// An inactive slot is a success with value -1; only an index past the table fails.
Utils::Result<int32_t, Error> SourcesQuality::quality(uint32_t slot) const
{
    if (slot >= m_slots.size())
        return Utils::Failure(Error::SourceTypeOutOfRange, "Source type(" + std::to_string(slot) + ") is out of range");
    return m_slots[slot].active ? m_slots[slot].quality : -1;
}

std::map<uint32_t, int32_t> SourcesQuality::activeSlots() const
{
    std::map<uint32_t, int32_t> out;
    for (uint32_t n = 0; n < 25; ++n)
        if (m_slots[n].active) out[n] = m_slots[n].quality;
    return out;
}

} // namespace qv::ViE
