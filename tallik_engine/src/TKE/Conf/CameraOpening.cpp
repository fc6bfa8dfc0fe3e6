/*
 * One mutex, held throughout open(), orders both sides: take() blocks until a run under way has
 * stored its module.
 */
#include "TKE/Conf/CameraOpening.h"

namespace TKE::Conf {

bool CameraOpening::run(const std::function<Module()>& open)
{
    std::lock_guard lock(m_lock);
    if (m_abandoned) return false;
    m_started = true;
    m_module = open();
    return true;
}

CameraOpening::Module CameraOpening::take()
{
    std::lock_guard lock(m_lock);
    if (!m_started) m_abandoned = true;
    return std::move(m_module);
}

} // namespace TKE::Conf
