// Reads arbitrary bytes as a visual call-flow response of a running call, on a 24- and a 12-hour
// clock. A read either gives a response or rejects the text with a JSON type error; a response
// keeps its menu options in key order and a payment link only as http or https.
#include "FuzzLog.h"
#include "TKL/Ivr/IvrResponse.h"
#include "TKL/Utils/FlowModelUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const TallikRest::Json json = TallikRest::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    using TKL::Ivr::IvrResponse;
    for (const IvrResponse::Local& local : {IvrResponse::Local{true, "Monday"}, IvrResponse::Local{false, "Friday"}}) {
        IvrResponse r;
        try {
            r = IvrResponse::fromJson(json, local);
        } catch (const TallikRest::JsonTypeError&) {
            continue;
        }
        if (r.isPlaceholder != (r == IvrResponse::empty())) std::abort();
        if (!std::is_sorted(r.actions.begin(), r.actions.end(), [](const auto& a, const auto& b) {
                return TKL::Utils::FlowModelUtils::letterToKey(a.key) < TKL::Utils::FlowModelUtils::letterToKey(b.key);
            }))
            std::abort();
        if (r.paymentUrl && !r.paymentUrl->startsWith("http", Qt::CaseInsensitive)) std::abort();
        if (!r.actions.empty() && !r.isIvr()) std::abort();
    }
    return 0;
}
