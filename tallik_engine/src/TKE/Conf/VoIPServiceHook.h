#pragma once
// TKE::Conf::VoIPServiceHook: the application's VoIP service step over qv::VoIPService. A start
// that throws is logged and leaves the service down, so the start thread never ends the process.
#include "TKE/AppHooks.h"

namespace TKE::Conf {

class VoIPServiceHook : public Hooks::VoipService {
public:
    bool isStarted() const override;
    void setAudioCodec(int code) override;
    void start(ASIO::EventLoop& loop, const std::string& resourceRoot) override;
    void setResourceFolders(const std::string& krispFolder, const std::string& soundsFolder) override;
    void stop() override;
};

} // namespace TKE::Conf
