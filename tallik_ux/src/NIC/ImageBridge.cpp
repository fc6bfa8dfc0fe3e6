#include "NIC/ImageBridge.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "NIC/ImageCache.h"
#include "TKE/Application.h"

namespace NIC {

ImageBridge::ImageBridge(const std::string& url, TKE::UIQueue::Ptr queue, ImageData::Ptr image)
    : m_queue(std::move(queue)), m_image(std::move(image))
{
    LOG_MA1("NIC::ImageBridge[%p]::ImageBridge(%s)", static_cast<void*>(this), Log::urlHost(url).c_str());
}

ImageBridge::~ImageBridge()
{
    LOG_MA1("NIC::ImageBridge[%p]::~ImageBridge()", static_cast<void*>(this));
    m_queue = nullptr;
    if (m_locked) m_image->unlock();
}

tkd_nic_Data ImageBridge::data()
{
    if (!m_locked) {
        m_locked = true;
        if (m_image->lock()) {
            ImageData::View v = m_image->view();
            return tkd_nic_Data{v.data, v.size, 0};
        }
        if (!m_attached) {
            m_attached = true;
            if (ImageCache* cache = ImageCache::instance()) {
                Ptr self(this);
                cache->post([self] { self->m_image->attach(self.get()); });
            }
        }
        return tkd_nic_Data{};
    }
    ImageData::View v = m_image->view();
    return v.data ? tkd_nic_Data{v.data, v.size, 0} : tkd_nic_Data{};
}

void ImageBridge::postDetach()
{
    if (!m_attached) return;
    m_attached = false;
    if (ImageCache* cache = ImageCache::instance()) {
        Ptr self(this);
        cache->post([self] { self->m_image->detach(self.get()); });
    }
}

void ImageBridge::unlockData()
{
    postDetach();
    if (m_locked) {
        m_locked = false;
        m_image->unlock();
    }
}

void ImageBridge::destroy()
{
    postDetach();
    m_link = TKD::Link<Callbacks>{};
    release();
}

void ImageBridge::notify()
{
    Ptr self(this);
    m_queue->post([self] {
        if (TKE::Application::isRunning()) self->deliver();
    });
}

void ImageBridge::deliver()
{
    if (m_link.callbacks.onData && m_locked) {
        ImageData::View v = m_image->view();
        if (v.data) {
            LOG_DBG("NIC::ImageBridge[%p] data received for ImageData[%p]", static_cast<void*>(this),
                    static_cast<void*>(m_image.get()));
            m_link.call(&Callbacks::onData, tkd_nic_Data{v.data, v.size, 0});
        } else if (m_image->failed()) {
            LOG_DBG("NIC::ImageBridge[%p] ImageData[%p] load failed", static_cast<void*>(this),
                    static_cast<void*>(m_image.get()));
            m_link.call(&Callbacks::onData, tkd_nic_Data{});
        } else {
            LOG_WRN("NIC::ImageBridge[%p] ImageData[%p] not have data", static_cast<void*>(this),
                    static_cast<void*>(m_image.get()));
        }
        return;
    }
    LOG_DBG("NIC::ImageBridge[%p] ImageData[%p] not need anymore", static_cast<void*>(this),
            static_cast<void*>(m_image.get()));
}

} // namespace NIC
