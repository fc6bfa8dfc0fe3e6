/*
 * Gives the UI a video preview drawn into a texture of the chosen window. make throws when the
 * window or its texture is missing, so a preview that exists has a texture.
 */
#include "TKD/UxVideoPreview.h"

#include "TKD/UxWindow.h"

#include <stdexcept>
#include <string>

namespace TKD {

UxVideoPreview::Ptr UxVideoPreview::make(uint32_t windowId)
{
    UxWindow::Ptr window = UxWindow::find(windowId);
    if (!window) throw std::invalid_argument("no window " + std::to_string(windowId));
    UxTexture::Ptr texture = window->createTexture();
    if (!texture) throw std::runtime_error("the window made no texture");
    return Ptr::adopt(new UxVideoPreview(std::move(texture)));
}

UxVideoPreview::UxVideoPreview(UxTexture::Ptr texture) : VideoPreview(texture), m_ux(texture.get()) {}

bool UxVideoPreview::refresh()
{
    m_ux->refresh();
    const auto [w, h] = size();
    const int64_t id = m_ux->textureId();
    // True is returned only when the width, height or texture id changed: a first registration,
    // from 0 to 3, reports true, and the next identical call false.
    if (w == m_width && h == m_height && id == m_textureId) return false;
    m_width = w;
    m_height = h;
    m_textureId = id;
    return true;
}

} // namespace TKD
