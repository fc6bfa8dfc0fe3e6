#include "Tallik/Conf/ConfTextures.h"

#include "TKD/UiContext.h"

#include <libyuv/convert_argb.h>

namespace Tallik::Conf {

ConfTextures& ConfTextures::of(TKD::UiContext& ctx)
{
    return ctx.single<ConfTextures>();
}

QImage ConfTextures::opaqueFrame(const uint8_t* rgba, int width, int height, int stride)
{
    if (!rgba || width <= 0 || height <= 0 || stride < 4 * width) return QImage();
    QImage frame(width, height, QImage::Format_RGB32);
    if (frame.isNull()) return frame;
    // Bytes R, G, B, A to bytes B, G, R, A (the word 0xAARRGGBB); the shell's frames are opaque.
    libyuv::ABGRToARGB(rgba, stride, frame.bits(), int(frame.bytesPerLine()), width, height);
    return frame;
}

} // namespace Tallik::Conf
