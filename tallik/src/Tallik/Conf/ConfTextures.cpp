/*
 * Wraps the shell's pixel buffers as images without copying and ties each buffer's release to the
 * end of its image.
 */
#include "Tallik/Conf/ConfTextures.h"

#include "TKD/UiContext.h"

namespace Tallik::Conf {

ConfTextures& ConfTextures::of(TKD::UiContext& ctx)
{
    return ctx.single<ConfTextures>();
}

QImage ConfTextures::lentFrame(const uint8_t* bgra, int width, int height, int stride, std::function<void()> release)
{
    // QImage's cleanup takes a plain function and one pointer, so release travels in a heap-held
    // std::function that cleanup runs and deletes.
    auto* held = new std::function<void()>(std::move(release));
    const auto cleanup = [](void* info) {
        auto* fn = static_cast<std::function<void()>*>(info);
        if (*fn) (*fn)();
        delete fn;
    };
    QImage frame;
    if (bgra && width > 0 && height > 0 && stride >= 4 * width)
        frame = QImage(bgra, width, height, stride, QImage::Format_RGB32, cleanup, held);
    // An image never made owns no cleanup.
    if (frame.isNull()) cleanup(held);
    return frame;
}

} // namespace Tallik::Conf
