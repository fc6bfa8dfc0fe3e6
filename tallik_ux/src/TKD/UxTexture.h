#pragma once
// TKD::UxTexture: a texture as the UI engine sees it. Registration, frame announcements and
// unregistration always run on the main thread through posted tasks; refresh (UI thread) posts an
// announcement only when the frame counter moved, and registers the texture on its first refresh
// that sees a frame. Once its unregistration was asked for, a texture is not registered again by a
// late frame (only requestRegister does so). The platform supplies the three registrar operations.
#include "TKE/UI/Texture.h"

#include <atomic>
#include <cstdint>

namespace TKD {

class UxTexture : public TKE::UI::Texture {
public:
    using Ptr = RefObj::Ptr<UxTexture>;

    UxTexture();
    ~UxTexture() override;

    void requestRegister() override;
    void requestUnregister() override;
    // Any thread (the UI's in practice).
    void refresh();

    int64_t textureId() const noexcept { return m_textureId.load(std::memory_order_acquire); }
    // Written by the platform when the UI engine took a picture.
    void setLastDrawnFrame(uint32_t frame) noexcept { m_lastDrawn.store(frame, std::memory_order_release); }

protected:
    // Main thread: register (sets the id, 0 on failure), announce a new frame, unregister.
    virtual int64_t registerTexture() = 0;
    virtual bool markFrameAvailable(int64_t textureId) = 0;
    virtual void unregisterTexture(int64_t textureId) = 0;

private:
    void registerNow();
    void announce();

    uint32_t m_lastRefreshed = 0;
    std::atomic<bool> m_retired{false}; // unregistration asked for, no registration since
    std::atomic<uint32_t> m_lastDrawn{0};
    std::atomic<int64_t> m_textureId{0};
};

} // namespace TKD
