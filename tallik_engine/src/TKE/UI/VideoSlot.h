#pragma once
// TKE::UI::VideoSlot: one video tile of a conference viewer: the texture that shows it, the size of
// the picture last put into it and the conference call id of the participant it shows (the slot
// owner the media engine reported; 0 = nobody). An empty slot has no texture and all three 0.
#include "TKE/UI/Texture.h"

#include <cstdint>

namespace TKE::UI {

struct VideoSlot {
    Texture::Ptr texture;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t callId = 0;
};

} // namespace TKE::UI
