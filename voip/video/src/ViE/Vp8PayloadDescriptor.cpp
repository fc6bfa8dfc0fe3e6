#include "ViE/Vp8PayloadDescriptor.h"

#include "Media/Video/Vp8Descriptor.h"

namespace qv::ViE {

namespace {
constexpr size_t kKeyFrameMinimum = 11; // bytes after the descriptor
} // namespace

Utils::Result<Vp8PayloadDescriptor, Error> Vp8PayloadDescriptor::create(const uint8_t* payload, size_t length)
{
    if (!payload || length == 0) return Utils::Failure(Error::EmptyPayload);
    Media::Video::Vp8Payload p;
    if (!Media::Video::parseVp8Payload(payload, length, p)) return Utils::Failure(Error::MalformedVp8);
    Vp8PayloadDescriptor d;
    d.m_startOfPartition = p.descriptor.startOfPartition;
    // A key frame's first packet carries its frame tag, start code and size, and one byte more.
    if (p.frameStart && p.keyFrame) {
        if (p.size < kKeyFrameMinimum) return Utils::Failure(Error::MalformedVp8);
        d.m_keyFrame = true;
        d.m_width = uint32_t(p.width);
        d.m_height = uint32_t(p.height);
    }
    return d;
}

} // namespace qv::ViE
