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

    CursorShape(std::vector<uint8_t> image, int32_t hotSpotX, int32_t hotSpotY)
        : m_image(std::move(image)), m_hotSpotX(hotSpotX), m_hotSpotY(hotSpotY)
    {
        LOG_MA1("TKE::CursorShape[%p]::CursorShape()", static_cast<void*>(this));
    }
    ~CursorShape() override { LOG_MA1("TKE::CursorShape[%p]::~CursorShape()", static_cast<void*>(this)); }

    const std::vector<uint8_t>& image() const noexcept { return m_image; }
    int32_t hotSpotX() const noexcept { return m_hotSpotX; }
    int32_t hotSpotY() const noexcept { return m_hotSpotY; }

private:
    const std::vector<uint8_t> m_image;
    const int32_t m_hotSpotX;
    const int32_t m_hotSpotY;
};

} // namespace TKE::UI
