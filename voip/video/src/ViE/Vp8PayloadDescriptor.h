#pragma once
// qv::ViE::Vp8PayloadDescriptor: whether a received VP8 RTP payload starts a key frame, and its size
// then. Read through the media layer's RFC 7741 reader: the frame header only where S = 1 and
// PID = 0, the P bit checked, and a continuation kept however short it is (it is no key frame).
// Refuses an empty payload (Error::EmptyPayload) and one that does not parse (Error::MalformedVp8).

#include "Utils/Result.h"
#include "ViE/Error.h"

#include <cstddef>
#include <cstdint>

namespace qv::ViE {

class Vp8PayloadDescriptor {
public:
    static Utils::Result<Vp8PayloadDescriptor, Error> create(const uint8_t* payload, size_t length);
    bool isKeyFrame() const { return m_keyFrame; }
    bool startOfPartition() const { return m_startOfPartition; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }

private:
    Vp8PayloadDescriptor() = default;

    bool m_keyFrame = false;
    bool m_startOfPartition = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

} // namespace qv::ViE
