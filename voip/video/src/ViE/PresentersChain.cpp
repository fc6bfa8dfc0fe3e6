#include "ViE/PresentersChain.h"

namespace qv::ViE {

std::string PresentersChain::itemsText() const
{
    std::string out;
    for (uint32_t id : items) out += "[" + std::to_string(id) + "] ";
    return out;
}

} // namespace qv::ViE
