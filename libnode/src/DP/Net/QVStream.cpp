/*
 * Wraps metadata in a frame with a size in front and a fixed tail, and unwraps it again from a
 * received body.
 */
#include "DP/Net/QVStream.h"

#include "Log/Log.h"

#include <cstring>

namespace DP::Net {

QVStream::QVStream(uint32_t cnfId, uint32_t strmId, uint32_t firstNode)
    : cnfId(cnfId), strmId(strmId), firstNode(firstNode)
{
    LOG_MA2("QVStream::QVStream()");
}

QVStream::~QVStream()
{
    LOG_MA2("QVStream::~QVStream()");
}

void QVStream::sendMeta(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> framed(16 + bytes.size(), 0);
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    std::memcpy(framed.data(), &n, 4);
    if (n) std::memcpy(framed.data() + 4, bytes.data(), n);
    sendMeta(framed.data(), static_cast<uint32_t>(framed.size()));
}

std::vector<uint8_t> QVStream::extractMeta(const uint8_t* body, uint32_t size)
{
    // The length comes from the body size: 10 metadata bytes travel as 26, and bytes 4 to 13 are
    // returned. A body under 16 bytes gives an empty result.
    if (size < 16) return {};
    return std::vector<uint8_t>(body + 4, body + 4 + (size - 16));
}

} // namespace DP::Net
