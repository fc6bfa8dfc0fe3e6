#include "ViE/Vp8PayloadDescriptor.h"

#include "Media/Video/Vp8Descriptor.h"

namespace qv::ViE {

Utils::Result<Vp8PayloadDescriptor, Error> Vp8PayloadDescriptor::create(const uint8_t* payload, size_t length)
{
    if (!payload || length == 0) return Utils::Failure(Error::EmptyPayload);
    Media::Video::Vp8Payload p;
    if (!Media::Video::parseVp8Payload(payload, length, p)) return Utils::Failure(Error::MalformedVp8);
    Vp8PayloadDescriptor d;
    d.m_startOfPartition = p.descriptor.startOfPartition;
    // A key frame's header must be whole in its first packet to be told a key frame.
    if (p.frameStart && p.keyFrame && p.width > 0) {
        d.m_keyFrame = true;
        d.m_width = uint32_t(p.width);
        d.m_height = uint32_t(p.height);
    } else if (p.frameStart && p.keyFrame && p.size < 10) {
        return Utils::Failure(Error::MalformedVp8);
    }
    return d;
}

} // namespace qv::ViE
