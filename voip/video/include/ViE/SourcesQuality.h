#pragma once
// qv::ViE::SourcesQuality: the quality wanted for each of the 25 source slots. A slot's quality
// changes at most once in 5 s unless the request is forced or comes from the requested map; a layout
// change re-arms every shown slot. The clock is in microseconds (steady unless a test gives one).

#include "Utils/Result.h"
#include "ViE/Error.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace qv::ViE {

class SourcesQuality {
public:
    using Clock = std::function<int64_t()>;
    static constexpr int64_t kHoldOffUs = 5000000;

    struct Slot {
        int32_t quality = 2;
        std::optional<int64_t> changedUs;
        bool active = false;
        bool request(int32_t quality, bool forced, int64_t nowUs);
    };

    explicit SourcesQuality(Clock clock = {});
    void update(int32_t layout, int32_t quality, int32_t primaryQuality, uint32_t mask,
                const std::map<uint32_t, int32_t>& requested);
    // -1 when inactive; a slot of 25 or more is Error::SourceTypeOutOfRange (its message names it).
    [[nodiscard]] Utils::Result<int32_t, Error> quality(uint32_t slot) const;
    std::map<uint32_t, int32_t> activeSlots() const;

private:
    Clock m_clock;
    std::array<Slot, 25> m_slots{};
    int32_t m_layout = 0;
};

} // namespace qv::ViE
