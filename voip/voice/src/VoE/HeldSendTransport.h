#pragma once
// qv::VoE::HeldSendTransport: the transport of a voice channel's send stream, in front of the
// channel's own. A packet the stream sends on a thread inside a capture pass (Pass, which the
// channel's device callback opens around the media layer's capture path) is held and leaves, in
// the order sent, when the pass sends, once that path has let go of its locks (the callback's, the
// audio state's and the send stream's), so the socket send runs under none of them. A packet sent
// outside a pass (the stop's BYE on the worker) leaves at once.
#include "Media/Streams/Transport.h"

#include <cstdint>
#include <vector>

namespace qv::VoE {

class HeldSendTransport final : public Media::Streams::Transport {
public:
    // One capture pass of the calling thread, on its stack; sends what it holds when it ends.
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        // Sends the held packets in order; later packets of the thread leave at once.
        void send();

    private:
        friend class HeldSendTransport;
        struct Held {
            Media::Streams::Transport* next;
            bool rtcp;
            Media::Streams::PacketOptions options;
            std::vector<uint8_t> bytes;
        };
        static thread_local Pass* t_current;
        Pass* m_outer;
        bool m_open = true;
        std::vector<Held> m_held;
    };

    // next outlives every pass that may hold a packet for it (the device callback's thread).
    explicit HeldSendTransport(Media::Streams::Transport& next) : m_next(next) {}

    // True when held (what the send gives is not known yet) or as the next transport gives.
    bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options) override;
    bool SendRtcp(const uint8_t* packet, size_t length) override;

private:
    bool hold(const uint8_t* packet, size_t length, bool rtcp, const Media::Streams::PacketOptions& options);

    Media::Streams::Transport& m_next;
};

} // namespace qv::VoE
