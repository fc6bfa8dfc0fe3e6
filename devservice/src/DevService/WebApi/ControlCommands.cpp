#include "DevService/WebApi/ControlCommands.h"

#include "DevService/Decimal.h"
#include "DevService/WebApi/Module.h"

#include <cstdint>
#include <stdexcept>

namespace DevService::WebApi {

void addControlCommands(Control& control, Module& module)
{
    control.add("qr-approve", [&module](const std::vector<std::string>& args) {
        if (args.empty() || args.size() > 2)
            throw std::runtime_error("usage: qr-approve <session id> [<subscription id>]");
        int64_t subscription = module.demoSubscriptionId();
        if (args.size() == 2) {
            auto id = decimal(args[1]);
            if (!id || *id == 0 || *id > static_cast<uint64_t>(INT64_MAX))
                throw std::runtime_error(args[1] + ": not a subscription id");
            subscription = static_cast<int64_t>(*id);
        }
        if (!module.approveQrSession(args[0], subscription))
            throw std::runtime_error("unknown or expired QR session " + args[0]);
        return "QR session " + args[0] + " approved as subscription " + std::to_string(subscription);
    });
}

} // namespace DevService::WebApi
