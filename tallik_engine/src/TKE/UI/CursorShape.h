#pragma once
// TKE::UI::CursorShape: the remote cursor's picture as the presenter sends it (an encoded image
// file, PNG) and its hot spot. Made once per shape and never changed, so readers need no lock.
#include "Log/Log.h"
#include "RefObj.h"

#include <cstdint>
#include <vector>

namespace TKE::UI {

class CursorShape : public RefObj {
public:
    using Ptr = RefObj::Ptr<CursorShape>;

    // Copies length bytes of image.
    CursorShape(const uint8_t* image, uint32_t length, int32_t hotX, int32_t hotY)
        : m_image(image, image + (image ? length : 0)),
          m_length(static_cast<uint32_t>(m_image.size())),
          m_hotX(hotX),
          m_hotY(hotY)
    {
        LOG_MA1("TKE::CursorShape[%p]::CursorShape()", static_cast<void*>(this));
    }
    ~CursorShape() override { LOG_MA1("TKE::CursorShape[%p]::~CursorShape()", static_cast<void*>(this)); }

    const std::vector<uint8_t>& image() const noexcept { return m_image; }
    uint32_t length() const noexcept { return m_length; }
    int32_t hotX() const noexcept { return m_hotX; }
    int32_t hotY() const noexcept { return m_hotY; }

private:
    const std::vector<uint8_t> m_image;
    const uint32_t m_length;
    const int32_t m_hotX;
    const int32_t m_hotY;
};

} // namespace TKE::UI
