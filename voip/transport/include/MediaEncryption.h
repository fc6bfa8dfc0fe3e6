#pragma once
// qv::MediaEncryption: the SRTP contexts of one media type, shared by its engine and transports:
// the send context protects with the local key, the receive context checks and decrypts with
// the other side's. Each context has its own lock, so one packet can be protected while another
// is unprotected. libsrtp must be initialised (initSRTP) before the first object is built.
#include "CryptoParams.h"
#include "MTE/Error.h"
#include "Utils/Mutex.h"
#include "Utils/Result.h"

#include <srtp2/srtp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class MediaEncryption {
public:
    using Ptr = std::shared_ptr<MediaEncryption>;

    // Room a protected packet needs beyond its clear length (tag, and the SRTCP index).
    static constexpr uint32_t kTrailerRoom = SRTP_MAX_TRAILER_LEN + 4;

    // Receive context from the remote list, then the send context from the local list; throws
    // VoIPException "wrong crypto key length" or "Failed to init srtp session". resends: the
    // stream sends packets again as they were (video answering NACKs), so the send context keeps
    // the latest ones in their protected form. previous: the contexts this one follows on the
    // same media line; when its send key is the local one, the send context goes on (its packet
    // indexes and rollover counters, its sent packets) instead of starting the indexes over under a
    // key that used them already.
    MediaEncryption(const CryptoList& local, const CryptoList& remote, bool resends = false,
                    const MediaEncryption* previous = nullptr);
    MediaEncryption(const MediaEncryption&) = delete;
    MediaEncryption& operator=(const MediaEncryption&) = delete;
    virtual ~MediaEncryption();

    // Copies the packet into out (capacity bytes) and protects it there; false when protection
    // fails, the packet's index was sent already (counted, not logged) or the packet with its
    // trailer does not fit (dropped and counted). With resends, a packet sent again as it was (a
    // retransmission) gets its first protected form back: no index is protected twice.
    bool encrypt(const uint8_t* packet, uint32_t length, uint8_t* out, uint32_t capacity, uint32_t& outLength,
                 bool rtcp);
    // Copies the packet into out and authenticates and decrypts it there; false on any failure
    // (a packet seen already is not logged; one behind the replay window is) or when it does not
    // fit (dropped and counted).
    bool decrypt(const uint8_t* packet, uint32_t size, uint8_t* out, uint32_t capacity, uint32_t& outSize, bool rtcp);

    // Packets refused because they did not fit the caller's buffer.
    uint32_t oversizeDrops() const noexcept { return m_oversize.load(); }
    // Received packets refused as replays (already seen, or behind the replay window).
    uint32_t replayDrops() const noexcept { return m_replay.load(); }
    // Packets not sent because their index was sent already under the send key.
    uint32_t repeatedDrops() const noexcept { return m_repeated.load(); }
    // Packets sent again in the protected form they were first sent in.
    uint32_t resent() const noexcept { return m_resent.load(); }
    // Whether this object's send context is that of other (one went on with the other's).
    bool sharesSendContext(const MediaEncryption& other) const noexcept { return m_send == other.m_send; }

    // srtp_init once per process, with SRTP::AesIcmCipher and SRTP::HmacSha1Auth in place of
    // libsrtp's own; later calls do nothing.
    static void initSRTP();
    // initSRTP on a thread of its own ("SRTPINIT", joined at the process's exit), once per process,
    // so a start does not wait for libsrtp's self-tests; a MediaEncryption made meanwhile waits in
    // initSRTP until it is done.
    static void startSRTPInit();
    // Waits for startSRTPInit's thread to end (the service's stop: its line is logged before the
    // engine's last ones).
    static void finishSRTPInit();
    // Whether startSRTPInit or initSRTP began the initialisation in this process.
    static bool srtpInitStarted() noexcept;
    // Whether initSRTP has run in this process.
    static bool srtpInitialized() noexcept;

private:
    struct Context {
        Utils::Mutex lock;
        srtp_t session TK_GUARDED_BY(lock) = nullptr;
        srtp_policy_t policy TK_GUARDED_BY(lock){};
        unsigned char key[64] TK_GUARDED_BY(lock){};
        size_t keyLength TK_GUARDED_BY(lock) = 0;
        CryptoSuite suite TK_GUARDED_BY(lock) = CS_NONE;
        bool hasSession TK_GUARDED_BY(lock) = false;
    };

    static Utils::Result<void, MTE::Error> build(Context& ctx, const CryptoList& list, bool inbound)
        TK_REQUIRES(ctx.lock);
    static void release(Context& ctx) noexcept TK_REQUIRES(ctx.lock);

    // The latest protected RTP packets by SSRC and sequence number, for a packet sent again.
    struct Sent {
        uint64_t key = UINT64_MAX; // ssrc << 16 | sequence
        uint64_t digest = 0;       // of the clear packet
        uint32_t clearLength = 0;
        std::vector<uint8_t> bytes; // as protected
    };
    static constexpr size_t kSentSlots = 1024;

    // The send context, shared by the objects that went on with it.
    struct Send {
        Context ctx;
        bool resends TK_GUARDED_BY(ctx.lock) = false;
        std::vector<Sent> sent TK_GUARDED_BY(ctx.lock);
        ~Send();
        const Sent* sentAs(uint64_t key, uint64_t digest, uint32_t clearLength) const TK_REQUIRES(ctx.lock);
        // Whether the context protects with the first key of list, in its suite.
        bool keyedBy(const CryptoList& list) const TK_REQUIRES(ctx.lock);
    };

    std::shared_ptr<Send> m_send;
    Context m_recv;
    std::atomic<uint32_t> m_oversize{0};
    std::atomic<uint32_t> m_replay{0};
    std::atomic<uint32_t> m_repeated{0};
    std::atomic<uint32_t> m_resent{0};
};

} // namespace qv
