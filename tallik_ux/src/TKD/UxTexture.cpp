/*
 * Keeps a texture's registration in step with its frames. Requests from other threads become
 * main-thread tasks, and these alone change the texture id, where 0 means not registered. The
 * retired flag changes at the moment of the request instead, so tasks already queued see it.
 */
#include "TKD/UxTexture.h"
#include "TKD/PostMain.h"

#include "Log/Log.h"
#include "TKE/Application.h"

namespace TKD {

UxTexture::UxTexture()
{
    LOG_MA1("TKD::UxTexture[%p]::UxTexture()", static_cast<void*>(this));
}

UxTexture::~UxTexture()
{
    LOG_MA1("TKD::UxTexture[%p]::~UxTexture()", static_cast<void*>(this));
}

void UxTexture::registerNow()
{
    int64_t id = registerTexture();
    m_textureId.store(id, std::memory_order_release);
    if (id != 0)
        LOG_EVT("TKD::Texture[%p] registered as %lld", static_cast<void*>(this), static_cast<long long>(id));
    else
        LOG_PNC("TKD::Texture[%p] failed create texture!", static_cast<void*>(this));
}

void UxTexture::requestRegister()
{
    m_retired.store(false, std::memory_order_release);
    Ptr self(this);
    postMain([self] {
        int64_t id = self->textureId();
        if (id != 0) {
            LOG_PNC("TKD::Texture[%p] already registered with id %llu", static_cast<void*>(self.get()),
                    static_cast<unsigned long long>(id));
            return;
        }
        self->registerNow();
    });
}

void UxTexture::requestUnregister()
{
    // Set before the task is posted, so an announcement still in the queue cannot register the
    // texture again once the id is back to 0.
    m_retired.store(true, std::memory_order_release);
    Ptr self(this);
    postMain([self] {
        int64_t id = self->textureId();
        if (id == 0) {
            LOG_DBG("TKD::Texture[%p] not registered", static_cast<void*>(self.get()));
            return;
        }
        LOG_EVT("TKD::Texture[%p] destroy dexture %llu", static_cast<void*>(self.get()),
                static_cast<unsigned long long>(id));
        self->unregisterTexture(id);
        self->m_textureId.store(0, std::memory_order_release);
    });
}

void UxTexture::refresh()
{
    uint32_t frame = frameCounter();
    // The last refreshed frame starts at 0, so nothing is posted while the counter is 0. With the
    // counter at 5, the first refresh posts and a second one returns here.
    if (frame == m_lastRefreshed || m_retired.load(std::memory_order_acquire)) return;
    m_lastRefreshed = frame;
    Ptr self(this);
    postMain([self] { self->announce(); });
}

void UxTexture::announce()
{
    int64_t id = textureId();
    if (id == 0) {
        // A frame that came after the unregistration: the texture stays unregistered.
        if (m_retired.load(std::memory_order_acquire)) return;
        registerNow();
        return;
    }
    // Nothing is announced when the platform has already drawn the current frame.
    if (frameCounter() != m_lastDrawn.load(std::memory_order_acquire)) markFrameAvailable(id);
}

} // namespace TKD
