#include "VoE/Types.h"

#include <cmath>

namespace qv::VoE {

int32_t toLevel09(int level)
{
    if (level <= 0) return 0;
    double x = static_cast<double>(level) / 32767.0 * 9.0;
    double whole = std::floor(x);
    return static_cast<int32_t>(x - whole <= 0.3 ? whole : std::ceil(x));
}

} // namespace qv::VoE
