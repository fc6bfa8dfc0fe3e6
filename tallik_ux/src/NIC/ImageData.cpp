#include "NIC/ImageData.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "NIC/ImageBridge.h"
#include "NIC/ImageCache.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace NIC {

// Busy-waits for the record's word; the sections it guards are a few loads and stores.
class ImageData::SpinGuard {
public:
    explicit SpinGuard(std::atomic<int32_t>& word) noexcept : m_word(word)
    {
        while (m_word.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
    }
    ~SpinGuard() { m_word.store(0, std::memory_order_release); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    std::atomic<int32_t>& m_word;
};

ImageData::ImageData(ImageCache& cache, uint64_t hash, std::string url)
    : m_cache(cache), m_hash(hash), m_url(std::move(url))
{
    LOG_MA1("NIC::ImageData[%p] created for [%s]", static_cast<void*>(this), shown().c_str());
    ++ImageCache::counters().withoutData;
}

std::string ImageData::shown() const
{
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016" PRIX64 " ", m_hash);
    return hash + Log::urlHost(m_url);
}

ImageData::~ImageData()
{
    ImageCache::Counters& c = ImageCache::counters();
    if (m_data) {
        --c.withData;
        c.bytes -= m_size;
        std::free(m_data);
    } else {
        --c.withoutData;
    }
}

uint32_t ImageData::size() const
{
    SpinGuard guard(m_spin);
    return m_size;
}

bool ImageData::hasData() const
{
    SpinGuard guard(m_spin);
    return m_data != nullptr;
}

ImageData::View ImageData::view() const
{
    SpinGuard guard(m_spin);
    return View{m_data, m_size};
}

IdleList& ImageData::idleListFor(uint32_t size) const noexcept
{
    return size <= kSmallImage ? m_cache.smallIdle() : m_cache.largeIdle();
}

void ImageData::addToIdleIfFree()
{
    uint32_t size;
    {
        SpinGuard guard(m_spin);
        if (m_lockCount != 0 || !m_data || idleList) return;
        size = m_size;
    }
    idleListFor(size).add(this);
}

void ImageData::attach(ImageBridge* bridge)
{
    bridge->addRef();
    bridge->next = m_waiting;
    m_waiting = bridge;
    if (hasData()) {
        bridge->notify();
        return;
    }
    if (isLoading()) return;
    if (m_refused) {
        bridge->notify(); // tells of the failure
        return;
    }
    if (m_cache.loadFromDisk(*this)) return;
    m_failed.store(false, std::memory_order_release);
    failures = 0;
    flags |= Loading;
    m_cache.startLoad(*this);
}

void ImageData::loadFailed(bool forGood)
{
    LOG_DBG("NIC::ImageData[%p] [%s] load failed%s", static_cast<void*>(this), shown().c_str(),
            forGood ? " for good" : "");
    clearLoading();
    failures = 0;
    if (forGood) m_refused = true;
    m_failed.store(true, std::memory_order_release);
    notifyWaiting();
}

void ImageData::detach(ImageBridge* bridge)
{
    for (ImageBridge** link = &m_waiting; *link; link = &(*link)->next) {
        if (*link != bridge) continue;
        *link = bridge->next;
        bridge->next = nullptr;
        bridge->release();
        return;
    }
}

void ImageData::dropWaiting()
{
    while (ImageBridge* bridge = m_waiting) {
        m_waiting = bridge->next;
        bridge->next = nullptr;
        bridge->release();
    }
}

void ImageData::notifyWaiting()
{
    for (ImageBridge* bridge = m_waiting; bridge; bridge = bridge->next) bridge->notify();
}

void ImageData::setData(Utils::Buffer& buffer, std::string_view extension, bool store)
{
    const uint32_t size = buffer.size();
    {
        SpinGuard guard(m_spin);
        if (m_data) {
            LOG_PNC("NIC::ImageData[%p] already have data", static_cast<void*>(this));
            return;
        }
    }
    uint8_t* bytes = buffer.detach();
    if (!bytes || size == 0) {
        // An empty body is no image: the bridges hear of it, the record stays without data.
        std::free(bytes);
        LOG_WRN("NIC::ImageData[%p] [%s] empty data ignored", static_cast<void*>(this), shown().c_str());
        loadFailed(false);
        return;
    }
    m_failed.store(false, std::memory_order_release);
    failures = 0;
    {
        SpinGuard guard(m_spin);
        m_data = bytes;
        m_size = size;
    }
    if (!extension.empty() && extension != m_extension) m_extension.assign(extension);
    notifyWaiting();
    clearLoading();
    if (store) m_cache.store(*this);
    ImageCache::Counters& c = ImageCache::counters();
    ++c.withData;
    --c.withoutData;
    c.bytes += size;
    addToIdleIfFree();
}

bool ImageData::lock()
{
    bool first, present;
    {
        SpinGuard guard(m_spin);
        first = m_lockCount++ == 0;
        present = m_data != nullptr;
    }
    if (!present) return false;
    if (first) {
        m_touched.store(true, std::memory_order_release);
        requestIdleSync();
    }
    return true;
}

void ImageData::unlock()
{
    bool last;
    {
        SpinGuard guard(m_spin);
        last = --m_lockCount == 0;
    }
    if (last) requestIdleSync();
}

void ImageData::requestIdleSync()
{
    // One pending sync serves any number of lock and unlock turns before it runs: it applies the
    // count it finds then, and a lock turn among them makes the record the newest idle one, which
    // is where the turns in their order lead.
    if (ImageCache::instance() != &m_cache || m_syncPending.exchange(true, std::memory_order_acq_rel)) return;
    m_cache.requestSync(this);
}

void ImageData::syncIdle()
{
    m_syncPending.store(false, std::memory_order_release);
    const bool touched = m_touched.exchange(false, std::memory_order_acq_rel);
    bool locked;
    {
        SpinGuard guard(m_spin);
        locked = m_lockCount > 0;
    }
    if (locked) {
        if (idleList) idleList->remove(this);
        return;
    }
    if (touched && idleList) idleList->remove(this);
    addToIdleIfFree();
}

void ImageData::drain()
{
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    bool locked;
    {
        SpinGuard guard(m_spin);
        locked = m_lockCount > 0;
        if (!locked) {
            bytes = m_data;
            size = m_size;
            m_data = nullptr;
            m_size = 0;
        }
    }
    if (locked) {
        LOG_DBG("NIC::ImageData[%p] [%s] locked, drain ignored", static_cast<void*>(this), shown().c_str());
        return;
    }
    if (!bytes) {
        LOG_PNC("NIC::ImageData[%p] [%s] drain failed, data is NULL", static_cast<void*>(this), shown().c_str());
        return;
    }
    ImageCache::Counters& c = ImageCache::counters();
    c.bytes -= size;
    --c.withData;
    ++c.withoutData;
    std::free(bytes);
    LOG_DBG("NIC::ImageData[%p] [%s] drained", static_cast<void*>(this), shown().c_str());
}

} // namespace NIC
