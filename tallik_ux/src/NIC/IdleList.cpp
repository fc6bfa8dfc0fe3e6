#include "NIC/IdleList.h"

#include "Log/Log.h"
#include "NIC/ImageCache.h"
#include "NIC/ImageData.h"
#include "TKE/Application.h"

namespace NIC {

void IdleList::add(ImageData* image)
{
    image->previous = m_newest;
    image->next = nullptr;
    if (m_newest)
        m_newest->next = image;
    else
        m_oldest = image;
    m_newest = image;
    m_total += image->size();
    image->idleList = this;
    LOG_DG2("NIC:: ImageData[%p] added to IDLE list", static_cast<void*>(image));
    if (m_total > m_budget && !m_trimScheduled) {
        m_trimScheduled = true;
        ImageCache* cache = &m_cache;
        m_cache.schedule(m_cache.options().trimDelayMs, [this, cache] {
            if (TKE::Application::isRunning() && ImageCache::instance() == cache) trim();
        });
    }
}

void IdleList::unlink(ImageData* image) noexcept
{
    if (image->previous)
        image->previous->next = image->next;
    else if (m_oldest == image)
        m_oldest = image->next;
    if (image->next)
        image->next->previous = image->previous;
    else if (m_newest == image)
        m_newest = image->previous;
    image->previous = image->next = nullptr;
    image->idleList = nullptr;
}

void IdleList::remove(ImageData* image)
{
    if (image->idleList != this) return;
    unlink(image);
    m_total -= image->size();
    LOG_DG2("NIC:: ImageData[%p] removed from IDLE list", static_cast<void*>(image));
}

void IdleList::trim()
{
    m_trimScheduled = false;
    while (m_total > m_budget) {
        ImageData* oldest = m_oldest;
        if (!oldest) {
            LOG_PNC("NIC: idle list emoty but total bytes is: %llu", static_cast<unsigned long long>(m_total));
            m_total = 0;
            return;
        }
        remove(oldest);
        oldest->drain();
    }
}

uint32_t IdleList::entries() const noexcept
{
    uint32_t n = 0;
    for (const ImageData* image = m_oldest; image; image = image->next) ++n;
    return n;
}

} // namespace NIC
