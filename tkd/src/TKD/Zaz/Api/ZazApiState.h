#pragma once
// TKD::Zaz::Api::ZazApiState: what the client API requests keep per window: the registry of live
// requests, the cache entries by key and the invitation screens' selected dial-in numbers.
#include "TKD/FFIInstances.h"
#include "TKD/RequestSeams.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz::Api {

class ZazAPIRequest;
class ZazAPICacheEntry;

struct ZazApiState {
    explicit ZazApiState(UiContext&) {}

    FFIInstances<ZazAPIRequest> instances;
    std::map<QString, std::shared_ptr<ZazAPICacheEntry>> cache;
    // The US dial-in numbers of the window's first completed invite info.
    std::vector<PhoneNumberData> selectedPhones;
    bool selectedPhonesFilled = false;
    // The last record id given to a dial-in number of an invite info.
    uint64_t lastDialInId = 0;
};

} // namespace TKD::Zaz::Api
