#pragma once
// devservice with its data-network server on loopback for screen-share tests: a client link has
// the given window to send StartTLS before Ready goes out in the clear. Its test CA is trusted.
#include "DevService/DataNet/Server.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "ServerPin.h"
#include "TestSupport/TempDir.h"

#include <chrono>
#include <memory>

namespace SSETest {

struct DataNetHost {
    explicit DataNetHost(std::chrono::milliseconds startTlsWindow)
    {
        DevService::DataNet::Settings s;
        s.startTlsWindow = startTlsWindow;
        net = std::make_unique<DevService::DataNet::Server>(host, s);
        host.start();
        trusted = SSLEngine::instance()->addTrustedCAFile(host.certs().caCertPath());
        pin = signalledPin(host.certs().serverCertPath());
    }

    TestSupport::TempDir dir;
    DevService::Server host{[this] {
        DevService::Server::Options o;
        o.dataDir = dir.path;
        return o;
    }()};
    std::unique_ptr<DevService::DataNet::Server> net;
    bool trusted = false;
    // The server certificate's fingerprint as signalling writes it.
    std::string pin;
};

} // namespace SSETest
