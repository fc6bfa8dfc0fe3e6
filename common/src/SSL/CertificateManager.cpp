#include "SSL/CertificateManager.h"

#include "Log/Log.h"

bool CertificateManager::check(const SSLCertificate::Data::Ptr& certificate, const std::string& serverName)
{
    bool added;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        added = m_bad.insert(certificate).second;
    }
    if (added)
        LOG_INF("Found new bad SSL certificate: %s", serverName.c_str());
    else
        LOG_INF("Have %s mark for bad SSL certificate: %s", "negative", serverName.c_str());
    return false;
}

size_t CertificateManager::size() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bad.size();
}

bool CertificateManager::contains(const SSLCertificate::Data& certificate) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bad.find(certificate) != m_bad.end();
}
