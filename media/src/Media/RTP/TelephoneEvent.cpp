#include "Media/RTP/TelephoneEvent.h"

#include "Media/RTP/ByteIO.h"

namespace Media::RTP {

ParseError TelephoneEvent::parse(const uint8_t* data, size_t size, TelephoneEvent& out)
{
    // Several events may be stacked (RFC 4733 section 2.5.1.5); the first one is the current event.
    if (data == nullptr || size < 4) return ParseError::TooShort;
    TelephoneEvent e;
    e.event = data[0];
    e.end = (data[1] & 0x80) != 0;
    e.volume = data[1] & 0x3f;
    e.duration = read16(data + 2);
    out = e;
    return ParseError::None;
}

std::vector<uint8_t> TelephoneEvent::serialize() const
{
    std::vector<uint8_t> out;
    out.push_back(event);
    out.push_back(uint8_t((end ? 0x80 : 0) | (volume & 0x3f)));
    put16(out, duration);
    return out;
}

} // namespace Media::RTP
