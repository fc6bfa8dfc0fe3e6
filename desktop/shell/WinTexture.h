#pragma once
// WinTexture: a texture of a host window's UI instance. Registration puts it into the window's
// texture registrar; the instance's copy takes the newest frame as packed 8-bit B, G, R, A, the
// order the UI paints (the shared RGBA buffer, a BGRA frame or the I420 buffer converted once into
// a reused buffer), its release gives the picture back. Once unregistered the texture's picture can no longer be taken:
// the conversion buffer goes then; the registration is dropped 2.5 s later on the engine thread's
// timer, then on the main thread. Thread: registration on the main thread;
// copy and release on the instance's render thread.
#include "TKD/UxTexture.h"
#include "TKE/UI/PixelBuffer.h"
#include "TextureSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TextureRegistrar;

class WinTexture : public TKD::UxTexture, public TextureSource {
public:
    using Ptr = RefObj::Ptr<WinTexture>;

    using PixelBuffer = TextureSource::PixelBuffer;

    // The registrar of the texture's window at the time of the call, or null.
    using RegistrarSource = std::function<std::shared_ptr<TextureRegistrar>()>;

    // registrar: where the texture registers; null takes the source's.
    explicit WinTexture(RegistrarSource source, std::shared_ptr<TextureRegistrar> registrar = nullptr);
    ~WinTexture() override;

    void holdSource() override { addRef(); }
    void dropSource() override { release(); }
    // The copy callback: the picture (one texture reference kept until releasePicture), or null.
    const PixelBuffer* copyPicture() override;
    void releasePicture() override;

    size_t bufferCapacity() const noexcept { return m_buffer.capacity; }
    uint32_t bufferStride() const noexcept { return m_buffer.stride; }
    bool hasRegistration() const noexcept { return m_registration != nullptr; }

    // The wait before the registration is dropped after unregistration.
    uint32_t resetDelayMs = 2500;

protected:
    int64_t registerTexture() override;
    bool markFrameAvailable(int64_t textureId) override;
    void unregisterTexture(int64_t textureId) override;

private:
    std::shared_ptr<TextureRegistrar> registrar() const;
    void onUnregistered();
    void resetRegistration();

    std::mutex m_pictureLock; // the conversion and the picture lent from it
    TKE::UI::PixelBuffer m_buffer;
    PixelBuffer m_picture;
    bool m_pictureOut = false;    // between copy and release
    bool m_freeOnRelease = false; // unregistered while the picture was out
    std::shared_ptr<TextureRegistrar> m_given;
    std::shared_ptr<TextureRegistrar> m_registration;
    RegistrarSource m_source;
};
