/*
 * Lends pictures to the UI's renderer and manages the registration that makes this possible.
 * registerTexture stores the registrar, and marking frames and unregistering then use that stored
 * one even if the window's registrar has changed. Each picture from copyPicture must be returned
 * through releasePicture before the buffer behind it may go. m_pictureLock guards the buffer and
 * the two flags that settle whether unregistration or the release frees it.
 */
#include "WinTexture.h"

#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"
#include "TextureRegistrar.h"


#include <utility>

WinTexture::WinTexture(RegistrarSource source, std::shared_ptr<TextureRegistrar> registrar)
    : m_given(std::move(registrar)), m_source(std::move(source))
{}

WinTexture::~WinTexture() = default;

std::shared_ptr<TextureRegistrar> WinTexture::registrar() const
{
    if (m_given) return m_given;
    return m_source ? m_source() : nullptr;
}

int64_t WinTexture::registerTexture()
{
    std::shared_ptr<TextureRegistrar> r = registrar();
    if (!r) {
        LOG_WRN("WinTexture[%p] no texture registrar", static_cast<void*>(this));
        return 0;
    }
    m_registration = r;
    {
        std::lock_guard g(m_pictureLock);
        // A new registration cancels a free still pending from the last one, so the buffer stays
        // for reuse.
        m_freeOnRelease = false;
    }
    return r->registerTexture(this);
}

bool WinTexture::markFrameAvailable(int64_t textureId)
{
    return m_registration && m_registration->markFrameAvailable(textureId);
}

void WinTexture::unregisterTexture(int64_t textureId)
{
    if (!m_registration) return;
    // The callback holds a reference, so the texture outlives its owner's last one until the
    // registrar has answered.
    Ptr self(this);
    m_registration->unregisterTexture(textureId, [self] { self->onUnregistered(); });
}

void WinTexture::onUnregistered()
{
    {
        // No picture can be taken any more: the conversion goes now, or with the one still drawn.
        std::lock_guard g(m_pictureLock);
        if (m_pictureOut)
            m_freeOnRelease = true;
        else
            m_buffer.free();
    }
    // While the application stops the registration goes with the texture.
    if (!TKE::Application::isRunning()) return;
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) return;
    Ptr self(this);
    // Each step captures its own reference, so the texture lives through the wait and the hop to
    // the main thread. The running check is repeated because the application may have begun to
    // stop during the wait.
    ASIO::Timer::schedule(engine->ioContext(), resetDelayMs, [self] {
        TKE::Application* app = TKE::Application::instance();
        if (!app || !TKE::Application::isRunning()) return;
        app->postToMain([self] { self->resetRegistration(); });
    });
}

void WinTexture::resetRegistration()
{
    LOG_DBG("WinTexture[%p] reset rexture", static_cast<void*>(this));
    m_registration.reset();
}

const WinTexture::PixelBuffer* WinTexture::copyPicture()
{
    setLastDrawnFrame(frameCounter());
    std::lock_guard g(m_pictureLock);
    if (TKE::UI::SharedImage* shared = sharedImage.get()) {
        // Stays locked until the release: the producer must not overwrite a picture being drawn.
        shared->mutex.lock();
        if (!shared->data) {
            shared->mutex.unlock();
            LOG_WRN("Failed lock texture shared buffer for DRAW");
            return nullptr;
        }
        // For a width of 100 a row needs 400 bytes: a stride of 300 is refused, while 448 is
        // logged below and still drawn, as the conversion packs the rows.
        if (size_t(shared->stride) < size_t(shared->width) * 4) {
            // Rows shorter than the picture: nothing to draw without reading past them.
            LOG_PNC("Unexpected stide %u for RGB buffer with width %u", shared->stride, shared->width);
            shared->mutex.unlock();
            return nullptr;
        }
        if (shared->stride != shared->width * 4)
            LOG_PNC("Unexpected stide %u for RGB buffer with width %u", shared->stride, shared->width);
        // R, G, B, A bytes to the instance's B, G, R, A, in packed rows.
        m_buffer.convertRGBA(*shared);
        m_picture = PixelBuffer{m_buffer.data(), m_buffer.width, m_buffer.height};
    } else if (TKE::UI::ARGBImage* frame = argbImage.get()) {
        std::lock_guard<std::mutex> g(frame->mutex);
        m_buffer.convertARGB(*frame);
        m_picture = PixelBuffer{m_buffer.data(), m_buffer.width, m_buffer.height};
    } else {
        // The frame is a reference into the locked buffer, so unlock comes after the conversion
        // has read it.
        const TKE::UI::I420Frame& picture = i420.lock();
        if (picture.width() == 0 || picture.height() == 0)
            m_buffer.free(); // no picture: its conversion goes until the next one
        else
            m_buffer.convertI420(picture);
        i420.unlock();
        m_picture = PixelBuffer{m_buffer.data(), m_buffer.width, m_buffer.height};
    }
    m_pictureOut = true;
    // Pairs with release() in releasePicture. The null returns above leave earlier, with no lock
    // held and no reference taken.
    addRef();
    return &m_picture;
}

void WinTexture::releasePicture()
{
    {
        std::lock_guard g(m_pictureLock);
        m_pictureOut = false;
        // The flag is set when unregistration came while the picture was out; exchange also clears
        // it, so the buffer is freed once.
        if (std::exchange(m_freeOnRelease, false)) m_buffer.free();
    }
    if (TKE::UI::SharedImage* shared = sharedImage.get()) {
        shared->drawn = true;
        shared->mutex.unlock();
        shared->drawnCondition.notify_one();
    }
    // This comes last because it may drop the final reference and delete the texture.
    release();
}
