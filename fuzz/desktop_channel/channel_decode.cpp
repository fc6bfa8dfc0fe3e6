// Decodes the input as a call, a reply and a value of the method channel; whatever decodes must
// encode to bytes that decode and encode to the same bytes again.
#include "Channel/Codec.h"
#include "FuzzLog.h"

#include <cstdlib>

namespace {

template <class Decode, class Encode>
void roundTrip(std::span<const uint8_t> in, Decode decode, Encode encode)
{
    auto first = decode(in);
    if (!first) return;
    std::vector<uint8_t> once = encode(*first);
    auto second = decode(once);
    if (!second || encode(*second) != once) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::span<const uint8_t> in(data, size);
    using namespace Channel;
    roundTrip(in, Codec::decodeCall, Codec::encodeCall);
    roundTrip(in, Codec::decodeReply, Codec::encodeReply);
    roundTrip(in, Codec::decodeValue, Codec::encodeValue);
    return 0;
}
