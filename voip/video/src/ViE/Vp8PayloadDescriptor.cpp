#include "ViE/Vp8PayloadDescriptor.h"

#include "Media/Video/Vp8Descriptor.h"
#include "VoIPException.h"

namespace qv::ViE {

Vp8PayloadDescriptor::Vp8PayloadDescriptor(const uint8_t* payload, size_t length)
{
    if (!payload || length == 0) throw VoIPException("Malformed payload size: empty");
    Media::Video::Vp8Payload p;
    if (!Media::Video::parseVp8Payload(payload, length, p)) throw VoIPException("Malformed VP8 packet");
    m_startOfPartition = p.descriptor.startOfPartition;
    // A key frame's header must be whole in its first packet to be told a key frame.
    if (p.frameStart && p.keyFrame && p.width > 0) {
        m_keyFrame = true;
        m_width = uint32_t(p.width);
        m_height = uint32_t(p.height);
    } else if (p.frameStart && p.keyFrame && p.size < 10) {
        throw VoIPException("Malformed VP8 packet");
    }
}

} // namespace qv::ViE
