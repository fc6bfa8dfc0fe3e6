#pragma once
// DevService::Media::OutboundStreams: the RTP streams the bridge sends one receiver's line under
// its key. Each SSRC carries one sender's stream: the first that used it, or the bridge's own
// (a mix, a slot) when it takes the SSRC over, or the next sender once its sender left, whose
// sequence numbers then go on from the highest the line was sent under that SSRC. A member's packets under an SSRC another stream holds are
// not sent, so that no member steers the packet indexes of another's stream (which the send
// context refuses to repeat). At most kMaxStreams SSRCs a line.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace DevService::Media {

class OutboundStreams {
public:
    static constexpr size_t kMaxStreams = 64;

    // Where a packet comes from: a sender (a session id; 0 the bridge itself) and its own SSRC.
    struct Source {
        uint32_t sender = 0;
        uint32_t ssrc = 0;
        bool operator==(const Source&) const = default;
    };

    // The sequence number a packet of source with its own sequence number goes out with under
    // ssrc; nullopt when the SSRC carries another source and takeOver is false, or the line has
    // kMaxStreams SSRCs already.
    std::optional<uint16_t> sequenceFor(uint32_t ssrc, const Source& source, uint16_t sequence, bool takeOver);

    // The sender's streams are free for the next source (the sender left, or closed its line).
    void release(uint32_t sender);

    // The sender's own sequence number of one sent under ssrc (as feedback names it).
    uint16_t sourceSequence(uint32_t ssrc, uint16_t sent) const;

private:
    struct Stream {
        Source source;
        uint16_t shift = 0;   // sent = own + shift
        uint16_t highest = 0; // the newest sequence number sent
        bool vacant = false;  // its sender left
    };
    std::map<uint32_t, Stream> m_streams;
};

} // namespace DevService::Media
