#include "TKE/TokenStore.h"

#include "Log/Log.h"

namespace TKE {

std::unique_ptr<TokenStore> TokenStore::choose(std::unique_ptr<TokenStore> candidate)
{
    if (candidate && candidate->available()) {
        LOG_INF("TKE:: tokens are kept in %s", candidate->name());
        return candidate;
    }
    LOG_INF("TKE:: no token store answers, tokens are kept in the config file");
    return nullptr;
}

} // namespace TKE
