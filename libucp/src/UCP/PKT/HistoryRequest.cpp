#include "UCP/PKT/HistoryRequest.h"

namespace UCP::PKT {

HistoryRequest::HistoryRequest(uint8_t kind, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setKind(kind);
}

HistoryRequest::HistoryRequest(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* HistoryRequest::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "HistoryRequest");
    return new HistoryRequest(fromHeader, header);
}

} // namespace UCP::PKT
