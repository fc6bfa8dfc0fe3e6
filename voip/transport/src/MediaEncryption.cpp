/*
 * Encrypts outgoing and decrypts incoming RTP and RTCP with libsrtp, one session per direction,
 * each under its own lock. The library is set up once per process, on a background thread or by
 * the first MediaEncryption, and its cipher and authentication are replaced before a session is
 * created. A new object takes over the sending state of the previous one when the local key and
 * suite are unchanged. A constructor that can't build a session throws, while encrypt and decrypt
 * report failure by returning false.
 */
#include "MediaEncryption.h"

#include "Log/Log.h"
#include "Log/Logger.h"
#include "SDES.h"
#include "SRTP/AesIcmCipher.h"
#include "SRTP/HmacSha1Auth.h"
#include "VoIPException.h"

#include <openssl/crypto.h>
#include <string.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace qv {

namespace {
std::atomic<bool> g_srtpStarted{false};
// Both flags only go from false to true; started without initialized means the setup is still
// running.
std::atomic<bool> g_srtpInitialized{false};

// The initialising thread, joined by finishSRTPInit or at the latest when the process's statics go.
struct InitThread {
    std::mutex lock;
    std::thread thread;
    void join()
    {
        std::lock_guard<std::mutex> g(lock);
        // A thread can be joined only once: with the check under the lock, a second caller waits
        // for the first and then does nothing.
        if (thread.joinable()) thread.join();
    }
    ~InitThread() { join(); }
};

InitThread& initThread()
{
    // Built on first use. Its destructor joins because destroying a std::thread that is still
    // joinable terminates the process.
    static InitThread init;
    return init;
}
} // namespace

void MediaEncryption::startSRTPInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_srtpStarted.store(true);
        InitThread& init = initThread();
        std::lock_guard<std::mutex> g(init.lock);
        init.thread = std::thread([] {
            Log::Logger::setThreadName("SRTPINIT");
            initSRTP();
        });
    });
}

void MediaEncryption::finishSRTPInit()
{
    initThread().join();
}

bool MediaEncryption::srtpInitStarted() noexcept
{
    return g_srtpStarted.load();
}

bool MediaEncryption::srtpInitialized() noexcept
{
    return g_srtpInitialized.load();
}

void MediaEncryption::initSRTP()
{
    // Separate from the flag in startSRTPInit: a constructor that gets here while the background
    // thread is inside waits until the setup is done.
    static std::once_flag once;
    std::call_once(once, [] {
        g_srtpStarted.store(true);
        srtp_err_status_t status = srtp_init();
        LOG_EVT("libsrtp is initialized with status=%i", static_cast<int>(status));
        if (status != srtp_err_status_ok) LOG_FLT("srtp_init failed: %i", static_cast<int>(status));
        // libsrtp's own cipher and authentication (over NSS) made a context per packet.
        if (!SRTP::AesIcmCipher::install()) LOG_FLT("libsrtp refused the OpenSSL AES counter-mode cipher");
        if (!SRTP::HmacSha1Auth::install()) LOG_FLT("libsrtp refused the OpenSSL HMAC-SHA1 authentication");
        g_srtpInitialized.store(true);
    });
}

MediaEncryption::MediaEncryption(const CryptoList& local, const CryptoList& remote, bool resends,
                                 const MediaEncryption* previous)
{
    initSRTP();
    if (previous) {
        Send& before = *previous->m_send;
        // A second session with the same key would start its own record of used indexes and could
        // repeat a keystream, so the old Send is shared, not rebuilt. Sharing can turn resends on
        // but not off.
        Utils::MutexLock lock(before.ctx.lock);
        if (before.keyedBy(local)) {
            before.resends = before.resends || resends;
            m_send = previous->m_send;
        }
    }
    Utils::MutexLock recv(m_recv.lock);
    auto built = build(m_recv, remote, true);
    if (built && !m_send) {
        auto send = std::make_shared<Send>();
        Utils::MutexLock lock(send->ctx.lock);
        send->resends = resends;
        built = build(send->ctx, local, false);
        if (built) m_send = std::move(send);
    }
    // A throwing constructor doesn't run the destructor, so the receiving side is released by
    // hand. A Send that failed to build is cleaned up by its own destructor, after the guard on
    // its lock has gone.
    if (!built) {
        release(m_recv);
        throw VoIPException(MTE::toString(built.error()));
    }
}

MediaEncryption::~MediaEncryption()
{
    Utils::MutexLock recv(m_recv.lock);
    release(m_recv);
}

MediaEncryption::Send::~Send()
{
    Utils::MutexLock lock(ctx.lock);
    release(ctx);
}

bool MediaEncryption::Send::keyedBy(const CryptoList& list) const
{
    // The caller holds ctx.lock. Only the first entry of the list counts, and the copy of the key
    // that firstKey returns is wiped after the comparison.
    if (!ctx.hasSession || SDES::firstSuite(list) != ctx.suite) return false;
    std::string key = SDES::firstKey(list);
    const bool same = key.size() == ctx.keyLength && CRYPTO_memcmp(key.data(), ctx.key, key.size()) == 0;
    wipeSecret(key);
    return same;
}

void MediaEncryption::release(Context& ctx) noexcept
{
    // The flag lets this run on a context that was never built or is already released.
    if (ctx.hasSession) {
        srtp_dealloc(ctx.session);
        ctx.session = nullptr;
        ctx.hasSession = false;
    }
    explicit_bzero(ctx.key, sizeof(ctx.key));
    ctx.keyLength = 0;
}

Utils::Result<void, MTE::Error> MediaEncryption::build(Context& ctx, const CryptoList& list, bool inbound)
{
    std::string key = SDES::firstKey(list);
    // Refused before ctx is touched; the size limit also keeps the memcpy below inside ctx.key.
    if (key.empty() || key.size() > sizeof(ctx.key)) {
        wipeSecret(key);
        return Utils::Failure(MTE::Error::BadKeyLength);
    }
    explicit_bzero(ctx.key, sizeof(ctx.key));
    std::memcpy(ctx.key, key.data(), key.size());
    ctx.keyLength = key.size();
    ctx.suite = SDES::firstSuite(list);
    wipeSecret(key);

    std::memset(&ctx.policy, 0, sizeof(ctx.policy));
    if (SDES::firstSuite(list) == CS_AES_CM_128_HMAC_SHA1_32) {
        LOG_DBG("Init media encription with CS_AES_CM_128_HMAC_SHA1_32");
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&ctx.policy.rtp);
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_32(&ctx.policy.rtcp);
    } else {
        LOG_DBG("Init media encription with CS_AES_CM_128_HMAC_SHA1_80");
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&ctx.policy.rtp);
        srtp_crypto_policy_set_aes_cm_128_hmac_sha1_80(&ctx.policy.rtcp);
    }
    // A wildcard SSRC makes this policy a template, from which libsrtp sets up a stream for each
    // new SSRC in that direction.
    ctx.policy.ssrc.type = inbound ? ssrc_any_inbound : ssrc_any_outbound;
    ctx.policy.key = ctx.key;
    // The largest replay window libsrtp accepts, so packets far out of order still get through.
    ctx.policy.window_size = 32767;
    // An index sent twice under one key is a keystream sent twice: a packet sent again with its
    // index (a retransmission, a relay with another sender's numbers) is refused.
    ctx.policy.allow_repeat_tx = 0;
    ctx.policy.next = nullptr;

    if (ctx.hasSession) {
        srtp_dealloc(ctx.session);
        ctx.session = nullptr;
        ctx.hasSession = false;
    }
    if (srtp_create(&ctx.session, &ctx.policy) != srtp_err_status_ok) {
        ctx.session = nullptr;
        return Utils::Failure(MTE::Error::SrtpSessionFailed);
    }
    ctx.hasSession = true;
    return {};
}

bool MediaEncryption::encrypt(const uint8_t* packet, uint32_t length, uint8_t* out, uint32_t capacity,
                              uint32_t& outLength, bool rtcp)
{
    // The order of the tests matters: capacity - length is unsigned and would wrap if length were
    // larger. libsrtp appends its tag, and for RTCP an index, to the packet in place, hence the
    // spare room.
    if (length > capacity || capacity - length < kTrailerRoom) {
        m_oversize.fetch_add(1);
        return false;
    }
    Send& send = *m_send;
    Utils::MutexLock guard(send.ctx.lock);
    // RTP of a stream that sends packets again: the SSRC and sequence number name the index, and a
    // packet sent again as it was is sent in its first protected form. Other streams keep nothing.
    const bool named = send.resends && !rtcp && length >= 12;
    // For example, SSRC 0x01020304 with sequence number 0x0506 gives 0x010203040506.
    const uint64_t key = named ? (uint64_t(packet[8]) << 40 | uint64_t(packet[9]) << 32 | uint64_t(packet[10]) << 24 |
                                  uint64_t(packet[11]) << 16 | uint64_t(packet[2]) << 8 | packet[3])
                               : 0;
    uint64_t digest = 0;
    if (named) {
        digest = 14695981039346656037ull; // FNV-1a
        for (uint32_t i = 0; i < length; ++i) digest = (digest ^ packet[i]) * 1099511628211ull;
    }
    // libsrtp works in place, so the packet is copied first, and out must not overlap it. After a
    // false return outLength is not set and out may hold clear data.
    std::memcpy(out, packet, length);
    int len = static_cast<int>(length);
    srtp_err_status_t status =
        rtcp ? srtp_protect_rtcp(send.ctx.session, out, &len) : srtp_protect(send.ctx.session, out, &len);
    if (status != srtp_err_status_ok) {
        // The index was used already or lies behind the window. The stored bytes can go out again
        // because they add no new data under the old keystream; without a match the packet is
        // counted and dropped.
        if (status == srtp_err_status_replay_fail || status == srtp_err_status_replay_old) {
            const Sent* first = named ? send.sentAs(key, digest, length) : nullptr;
            if (first && first->bytes.size() <= capacity) {
                std::memcpy(out, first->bytes.data(), first->bytes.size());
                outLength = static_cast<uint32_t>(first->bytes.size());
                m_resent.fetch_add(1);
                return true;
            }
            m_repeated.fetch_add(1);
        } else {
            LOG_FLT("MediaEncryption::encrypt - %s failed: %i", rtcp ? "srtp_protect_rtcp" : "srtp_protect",
                    static_cast<int>(status));
        }
        return false;
    }
    outLength = static_cast<uint32_t>(len);
    if (named) {
        if (send.sent.empty()) send.sent.resize(kSentSlots);
        // Each slot holds one packet, and a later one landing there replaces it. Folding in the
        // SSRC separates streams with equal sequence numbers: the key 0x010203040506 has 0x0506 ^
        // 0x0304 = 0x0602 as its low 16 bits.
        Sent& slot = send.sent[(key ^ (key >> 16)) % kSentSlots];
        slot.key = key;
        slot.digest = digest;
        slot.clearLength = length;
        slot.bytes.assign(out, out + outLength);
    }
    return true;
}

const MediaEncryption::Sent* MediaEncryption::Send::sentAs(uint64_t key, uint64_t digest, uint32_t clearLength) const
{
    if (sent.empty()) return nullptr;
    // Must pick the slot just as encrypt does. The pointer returned is good only while ctx.lock is
    // held, since the next packet may overwrite the slot.
    const Sent& slot = sent[(key ^ (key >> 16)) % kSentSlots];
    return slot.key == key && slot.digest == digest && slot.clearLength == clearLength ? &slot : nullptr;
}

bool MediaEncryption::decrypt(const uint8_t* packet, uint32_t size, uint8_t* out, uint32_t capacity, uint32_t& outSize,
                              bool rtcp)
{
    if (size > capacity) {
        m_oversize.fetch_add(1);
        return false;
    }
    Utils::MutexLock guard(m_recv.lock);
    // Unprotecting only shortens a packet, so room for size octets is enough.
    std::memcpy(out, packet, size);
    int len = static_cast<int>(size);
    srtp_err_status_t status =
        rtcp ? srtp_unprotect_rtcp(m_recv.session, out, &len) : srtp_unprotect(m_recv.session, out, &len);
    if (status != srtp_err_status_ok) {
        if (status == srtp_err_status_replay_fail || status == srtp_err_status_replay_old) m_replay.fetch_add(1);
        // A packet seen already is a duplicate the network made; any other refusal is logged, one
        // behind the replay window included.
        if (status != srtp_err_status_replay_fail)
            LOG_FLT("MediaEncryption::decrypt - %s failed: %i (packet size: %i)",
                    rtcp ? "srtp_unprotect_rtcp" : "srtp_unprotect", static_cast<int>(status), static_cast<int>(size));
        return false;
    }
    outSize = static_cast<uint32_t>(len);
    return true;
}

} // namespace qv
