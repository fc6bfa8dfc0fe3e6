#pragma once
// NIC::CacheStats: a snapshot of the image cache's counts and sizes, refreshed on the engine thread
// and read whole per field on the UI thread.
#include "RefObj.h"
#include "tkd_api.h"

#include <atomic>
#include <cstdint>

namespace NIC {

class CacheStats : public RefObj {
public:
    using Ptr = RefObj::Ptr<CacheStats>;

    // Posts a refresh to the engine thread while the application runs.
    void refresh();
    tkd_nic_Stats get() const noexcept;

private:
    void fill();

    std::atomic<uint32_t> m_images{0};
    std::atomic<uint32_t> m_withData{0};
    std::atomic<uint32_t> m_withoutData{0};
    std::atomic<uint64_t> m_bytes{0};
    std::atomic<uint32_t> m_smallEntries{0};
    std::atomic<uint32_t> m_largeEntries{0};
    std::atomic<uint64_t> m_smallBytes{0};
    std::atomic<uint64_t> m_largeBytes{0};
};

} // namespace NIC
