#include "TKD/TkdSWConfig.h"

#include "TKD/UiContext.h"

namespace TKD {

bool TkdSWConfig::startupEnabled() const
{
    // Only a positive native answer counts as enabled; zero and negative values read as false.
    return m_ctx.main.cfg_sw_config_getStartupEnabled() > 0;
}
void TkdSWConfig::setStartupEnabled(bool on)
{
    m_ctx.main.cfg_sw_config_setStartupEnabled(on ? 1 : 0);
}

} // namespace TKD
