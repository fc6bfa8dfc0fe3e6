#pragma once
// TKE::UI::Texture: a video picture the media side fills. The producer raises the frame counter
// for each new frame from its own threads; the counter only decides whether a frame is announced,
// so a missed or doubled announcement is harmless.
#include "RefObj.h"
#include "ViE/Frame.h"
#include "TKE/UI/ARGBImage.h"
#include "TKE/UI/RWI420Buffer.h"
#include "TKE/UI/SharedImage.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace TKE::UI {

class Texture : public RefObj {
public:
    using Ptr = RefObj::Ptr<Texture>;

    Texture();
    ~Texture() override;

    // Registration with the UI engine; the interface layer's texture posts it to the main thread.
    virtual void requestRegister() {}
    virtual void requestUnregister() {}

    // Producer threads.
    void frameArrived() noexcept { m_frameCounter.fetch_add(1, std::memory_order_release); }
    uint32_t frameCounter() const noexcept { return m_frameCounter.load(std::memory_order_acquire); }

    // Producer: copies a render frame into the I420 buffer (one new frame). A frame marked bss
    // clears the picture, a new frame only when there was one; an empty frame changes nothing.
    void setFrame(const qv::ViE::Frame& frame);

    // The hand-off of a screen-share texture and the picture of a capture-preview texture, made
    // by their producer before the first frame (an existing one is kept).
    SharedImage& createSharedImage();
    ARGBImage& createImage();

    // Frame sources, tried in this order when the UI engine takes a picture: the shared image,
    // the ARGB image, then the texture's own I420 picture.
    std::shared_ptr<SharedImage> sharedImage;
    std::shared_ptr<ARGBImage> argbImage;
    RWI420Buffer i420;

private:
    std::atomic<uint32_t> m_frameCounter{0};
};

} // namespace TKE::UI
