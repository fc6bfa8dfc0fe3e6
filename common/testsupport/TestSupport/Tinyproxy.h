#pragma once
// TestUtil::startTinyproxy: tinyproxy on a free loopback port that lets CONNECT reach connectPort
// only, its configuration written into dir. Tries three ports; null when none started.
#include "TestSupport/ChildProcess.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace TestUtil {

inline std::unique_ptr<ChildProcess> startTinyproxy(const std::string& dir, uint16_t connectPort, uint16_t& proxyPort)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        proxyPort = freeLoopbackPort();
        const std::string conf = dir + "/tinyproxy-" + std::to_string(proxyPort) + ".conf";
        std::ofstream(conf) << "Port " << proxyPort << "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
                            << "MaxClients 4\nLogLevel Info\nConnectPort " << connectPort << "\n";
        auto p = std::make_unique<ChildProcess>(std::vector<std::string>{"tinyproxy", "-d", "-c", conf});
        const std::string ready = p->waitForLine([](const std::string& l) {
            return l.find("Accepting connections") != std::string::npos || l.find("Could not") != std::string::npos ||
                   l.find("ERROR") != std::string::npos;
        });
        if (ready.find("Accepting connections") != std::string::npos) return p;
    }
    return nullptr;
}

} // namespace TestUtil
