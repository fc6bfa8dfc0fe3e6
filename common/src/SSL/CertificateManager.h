#pragma once
// CertificateManager: the process-wide list of server certificates that failed the policy
// check at least once. It only grows and never changes an answer: check() always rejects.
// Owned by SSLEngine. Thread: any; the set has its own lock, never held while logging.
#include "SSL/SSLCertificate.h"

#include <cstddef>
#include <mutex>
#include <set>
#include <string>

class CertificateManager {
public:
    CertificateManager() = default;
    CertificateManager(const CertificateManager&) = delete;
    CertificateManager& operator=(const CertificateManager&) = delete;

    // Remembers the certificate (logging whether it is new) and answers reject (false).
    bool check(const SSLCertificate::Data::Ptr& certificate, const std::string& serverName);

    size_t size() const;
    bool contains(const SSLCertificate::Data& certificate) const;

private:
    struct Less {
        using is_transparent = void;
        bool operator()(const SSLCertificate::Data::Ptr& a, const SSLCertificate::Data::Ptr& b) const noexcept
        {
            return *a < *b;
        }
        bool operator()(const SSLCertificate::Data::Ptr& a, const SSLCertificate::Data& b) const noexcept
        {
            return *a < b;
        }
        bool operator()(const SSLCertificate::Data& a, const SSLCertificate::Data::Ptr& b) const noexcept
        {
            return a < *b;
        }
    };

    mutable std::mutex m_lock;
    std::set<SSLCertificate::Data::Ptr, Less> m_bad;
};
