#pragma once
// DevService::CertAuthority: the service's own test CA and its loopback server certificate,
// created in the data folder at first start and reused afterwards. Clients trust the CA only
// through an explicit setting.
#include <string>

namespace DevService {

class CertAuthority {
public:
    // Creates (or reuses) ca.pem/ca.key and server.pem/server.key in dir.
    explicit CertAuthority(const std::string& dir);

    const std::string& caCertPath() const { return m_caCert; }
    const std::string& serverCertPath() const { return m_serverCert; }
    const std::string& serverKeyPath() const { return m_serverKey; }
    // True when this start created the files.
    bool created() const { return m_created; }

private:
    std::string m_caCert, m_caKey, m_serverCert, m_serverKey;
    bool m_created = false;
};

} // namespace DevService
