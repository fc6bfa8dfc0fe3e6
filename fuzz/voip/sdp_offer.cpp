// Arbitrary text as the other side's session description: the line parser and the parameter set
// built from it must never crash, whatever the lines; refusals are failures (an address that
// does not parse, boost's exception).
#include "ASIO/EventLoop.h"
#include "FuzzLog.h"
#include "MediaParams.h"
#include "SDPParser.h"

#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static ASIO::EventLoop loop(false);
    static auto local = std::make_shared<qv::MediaParams>(nullptr, &loop);
    std::string text(reinterpret_cast<const char*>(data), size);
    qv::SDPParser parser;
    parser.parse(text.data(), text.size());
    for (const auto& m : parser.media()) (void)m->payloads.size();
    try {
        if (auto remote = qv::MediaParams::paramsFromSDPOffer(text, *local)) (void)(*remote)->mediaMask();
    } catch (const std::exception&) {}
    return 0;
}
