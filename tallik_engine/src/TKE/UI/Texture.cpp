#include "TKE/UI/Texture.h"

#include "Log/Log.h"

namespace TKE::UI {

Texture::Texture()
{
    LOG_MA1("TKE::Texture[%p]::Texture()", static_cast<void*>(this));
}

Texture::~Texture()
{
    LOG_MA1("TKE::Texture[%p]::~Texture()", static_cast<void*>(this));
}

SharedImage& Texture::createSharedImage()
{
    if (!sharedImage) sharedImage = std::make_shared<SharedImage>();
    return *sharedImage;
}

ARGBImage& Texture::createImage()
{
    if (!argbImage) argbImage = std::make_shared<ARGBImage>();
    return *argbImage;
}

void Texture::setFrame(const qv::ViE::Frame& frame)
{
    I420Frame& picture = i420.lock();
    const bool changed = frame.bss() ? picture.reset(false) : picture.copyFrom(frame);
    i420.unlock();
    if (changed) frameArrived();
}

} // namespace TKE::UI
