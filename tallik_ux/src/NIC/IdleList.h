#pragma once
// NIC::IdleList: the unlocked image records that hold bytes, oldest first, under a byte budget. Over
// budget, a trim is scheduled once (the cache's trim delay later) and drains the oldest records
// until the total fits. Engine thread only.
#include <cstdint>

namespace NIC {

class ImageCache;
class ImageData;

class IdleList {
public:
    IdleList(ImageCache& cache, uint64_t budget) noexcept : m_cache(cache), m_budget(budget) {}
    IdleList(const IdleList&) = delete;
    IdleList& operator=(const IdleList&) = delete;

    void add(ImageData* image);
    void remove(ImageData* image);
    void trim();

    uint64_t totalBytes() const noexcept { return m_total; }
    uint64_t budget() const noexcept { return m_budget; }
    // Walks the list.
    uint32_t entries() const noexcept;
    const ImageData* oldest() const noexcept { return m_oldest; }

private:
    void unlink(ImageData* image) noexcept;

    ImageCache& m_cache;
    ImageData* m_oldest = nullptr;
    ImageData* m_newest = nullptr;
    uint64_t m_total = 0;
    uint64_t m_budget;
    bool m_trimScheduled = false;
};

} // namespace NIC
