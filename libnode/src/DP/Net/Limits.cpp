#include "DP/Net/Limits.h"

#include "Log/Log.h"

namespace DP::Net {

Limits::Limits(int32_t start, std::function<void(int32_t)> announce) : balance(start), m_announce(std::move(announce))
{
    LOG_MA1("Limits::Limits()");
}

Limits::~Limits()
{
    LOG_MA1("Limits::~Limits()");
}

void Limits::change(int32_t delta)
{
    const int32_t before = balance.fetch_add(delta);
    const int32_t after = before + delta;
    if (before <= 0 && after > 0 && m_announce) m_announce(after);
}

} // namespace DP::Net
