#pragma once
// Fuzz::SrtpInput: the input of the media transport targets: a first byte of flags (bit 0 RTCP,
// bit 1 the datagram is protected before it is received, bit 2 the 32-bit tag suite), then the
// datagram. keysFor gives the receiving transport's encryption of the input's suite, and protect
// turns a datagram into what a sender with the matching keys sends; a datagram that cannot be
// protected (too short for its header) goes as it is.
#include "MediaEncryption.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Fuzz {

struct SrtpInput {
    bool rtcp = false;
    bool protect = false;
    qv::CryptoSuite suite = qv::CS_AES_CM_128_HMAC_SHA1_80;
    std::vector<uint8_t> datagram;
};

inline SrtpInput srtpInput(const uint8_t* data, size_t size)
{
    SrtpInput in;
    if (size == 0) return in;
    in.rtcp = data[0] & 1;
    in.protect = data[0] & 2;
    in.suite = (data[0] & 4) ? qv::CS_AES_CM_128_HMAC_SHA1_32 : qv::CS_AES_CM_128_HMAC_SHA1_80;
    in.datagram.assign(data + 1, data + size);
    return in;
}

// Master key and salt of each side (30 bytes).
inline std::string srtpKey(char fill)
{
    std::string key(30, fill);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char>(fill + 7 * i);
    return key;
}

// The receiver's keys: local ours, remote the sender's; the sender's are the other way round.
inline std::shared_ptr<qv::MediaEncryption> srtpKeys(qv::CryptoSuite suite, bool receiver)
{
    qv::CryptoList ours{{1, suite, srtpKey('r')}};
    qv::CryptoList theirs{{1, suite, srtpKey('s')}};
    return receiver ? std::make_shared<qv::MediaEncryption>(ours, theirs)
                    : std::make_shared<qv::MediaEncryption>(theirs, ours);
}

// A datagram's bytes as a socket hands them over: never null, also for an empty one.
inline const uint8_t* datagramBytes(const std::vector<uint8_t>& datagram)
{
    static const uint8_t none = 0;
    return datagram.empty() ? &none : datagram.data();
}

// The datagram as the sender protects it (a fresh sender per input, so its index starts anew).
inline std::vector<uint8_t> srtpProtect(const SrtpInput& in)
{
    if (!in.protect) return in.datagram;
    auto sender = srtpKeys(in.suite, false);
    std::vector<uint8_t> out(in.datagram.size() + qv::MediaEncryption::kTrailerRoom);
    uint32_t length = 0;
    if (!sender->encrypt(datagramBytes(in.datagram), static_cast<uint32_t>(in.datagram.size()), out.data(),
                         static_cast<uint32_t>(out.size()), length, in.rtcp))
        return in.datagram;
    out.resize(length);
    return out;
}

} // namespace Fuzz
