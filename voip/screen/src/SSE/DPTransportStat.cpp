#include "SSE/DPTransportStat.h"

#include "Log/Log.h"

#include <algorithm>

namespace qv {

DPTransportStat::DPTransportStat()
{
    LOG_MA1("DPTransportStat::DPTransportStat(%p)", static_cast<void*>(this));
}

DPTransportStat::~DPTransportStat()
{
    LOG_MA1("DPTransportStat::~DPTransportStat(%p)", static_cast<void*>(this));
}

void DPTransportStat::assign(const void* connection, uint32_t type)
{
    if (type == Server)
        m_server = connection;
    else if (type == SystemProxy)
        m_proxy = connection;
    else
        LOG_PNC("DPTransportStat[%p] can't assign connection %p with type %u", static_cast<void*>(this), connection,
                type);
}

bool DPTransportStat::takeOnProbation(const void* connection)
{
    if (connection && connection == m_server) {
        m_server = nullptr;
        return true;
    }
    if (connection && connection == m_proxy) {
        m_proxy = nullptr;
        return true;
    }
    return false;
}

void DPTransportStat::approve(const void* connection, bool viaGateway)
{
    LOG_DBG("Try approve DPConnection[%p]", connection);
    if (takeOnProbation(connection) && !viaGateway) reward();
}

void DPTransportStat::connectionLost(const void* connection, bool viaGateway)
{
    if (!takeOnProbation(connection)) return;
    if (viaGateway) {
        reward();
        return;
    }
    m_serverScore = std::max(-kLimit, m_serverScore - 1);
    m_proxyScore = std::max(-kLimit, m_proxyScore - 1);
    LOG_INF("DPTransportStat[%p] updated (-) to %i, %i", static_cast<void*>(this), m_serverScore, m_proxyScore);
}

void DPTransportStat::closed(const void* connection)
{
    takeOnProbation(connection);
}

bool DPTransportStat::isDirectAllowed(uint32_t type) const
{
    if (type == Server) return m_serverScore >= 0;
    if (type == SystemProxy) return m_proxyScore >= 0;
    LOG_PNC("DPTransportStat[%p]:isDirectoAllowed(%u) - unknown connection type", static_cast<const void*>(this), type);
    return true;
}

void DPTransportStat::reward()
{
    m_serverScore = std::min(kLimit, m_serverScore + 1);
    m_proxyScore = std::min(kLimit, m_proxyScore + 2);
    LOG_INF("DPTransportStat[%p] updated (+) to %i, %i", static_cast<void*>(this), m_serverScore, m_proxyScore);
}

void DPTransportStat::reset()
{
    m_server = m_proxy = nullptr;
    m_serverScore = std::max(0, m_serverScore);
    m_proxyScore = std::max(0, m_proxyScore);
    LOG_INF("DPTransportStat[%p] reset to %i, %i", static_cast<void*>(this), m_serverScore, m_proxyScore);
}

} // namespace qv
