// Reads arbitrary bytes as a call-flow document. A document that reads writes a form that reads
// again and writes the same text: writing is stable after one pass.
#include "FuzzLog.h"
#include "TKL/Ivr/IvrRootConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const TallikRest::Json json = TallikRest::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    std::string first;
    try {
        first = TKL::Ivr::IvrRootConfig::fromJson(json).toJson().dump();
    } catch (const TallikRest::JsonTypeError&) {
        return 0;
    } catch (const std::range_error&) {
        return 0; // an amount beyond the money range
    }
    const TKL::Ivr::IvrRootConfig again = TKL::Ivr::IvrRootConfig::fromJson(TallikRest::Json::parse(first));
    if (again.toJson().dump() != first) std::abort();
    return 0;
}
