#pragma once
// qv::VoIPService: the process-wide root of the media engine: the service loop (the engine
// thread's loop, given to start), the resource folders, the preferred audio codec, the proxy
// setting, the engine version, the start and stop order of the SIP engine and the media engines,
// and the debug console (only when ZN_IS_DEVELOP is exactly "YES" in a development build), whose
// acceptor takes its sessions from the service (createConnection).
// start puts the media half (installMediaHalf) on the service loop unless the owner installed a
// parameter-set or dispatcher factory of its own before; it runs on a short-lived start thread
// and pumps the service loop until the SIP engine has reported; stop runs as a handler on the
// engine thread.
#include "ASIO/IConnectionFactory.h"
#include "Error.h"
#include "MediaEngineFactory.h"
#include "MTE/NetworkSetting.h"
#include "ResourcesManager.h"
#include "ServiceContext.h"
#include "Utils/Result.h"
#include "Utils/Version.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ASIO {
class EventLoop;
class TCPAcceptor;
} // namespace ASIO

namespace qv {

class MediaSetFactory;

class VoIPService : public ASIO::IConnectionFactory {
public:
    enum State : int32_t { Down = 0, Running = 1, Idle = 2 };

    static VoIPService& instance();
    ~VoIPService() override;
    static bool isStarted();
    static Utils::Version version();

    // Error::SipEngineDown when the SIP engine did not start.
    Utils::Result<void, Error> start(ASIO::EventLoop* loop, const std::string& root = {});
    void stop();

    ASIO::EventLoop* getIOService() const { return ServiceContext::process().loop.load(); }
    // The preferred audio codec (2 iSAC 32 kHz, 3 opus, otherwise iSAC 16 kHz) that a fresh media
    // set's codec order puts first.
    void setAudioCodec(int32_t codec) { m_audioCodec.store(codec); }
    int32_t getAudioCodec() const { return m_audioCodec.load(); }
    // Fills the list with the codecs the voice engine offers (the installed media-engine factory's).
    void getCodecs(std::vector<MediaCodec>& codecs) const { codecs = MediaEngineFactory::current()->codecs(); }
    // The HTTP proxy ("host:port", empty for none) of the signalling and gateway connections, as the
    // application finds it in its network settings; set before calls start.
    void setProxy(const std::string& address, bool allowed)
    {
        MTE::NetworkSetting::process().proxy = address;
        MTE::NetworkSetting::process().proxyAllowed = allowed;
    }
    const std::string& getProxy() const { return MTE::NetworkSetting::process().proxy; }
    bool isProxyAllowed() const { return MTE::NetworkSetting::process().proxyAllowed; }
    bool isGatewayEnabled() const { return MTE::NetworkSetting::process().gatewayAllowed; }
    ResourcesManager& getResourcesManager() { return m_resources; }
    const std::string& getName() const { return m_name; }
    const std::string& getVersionText() const { return m_versionText; }
    const std::string& getPlatform() const { return m_platform; }
    State state() const { return m_state.load(); }
    uint16_t consolePort() const { return m_consolePort; }
    const std::shared_ptr<ASIO::TCPAcceptor>& consoleAcceptor() const noexcept { return m_consoleAcceptor; }

    // A debug-console session ("Connection", AppDebug with a 4096-byte line buffer) on the service
    // loop for each socket the console accepts.
    ASIO::Connection* createConnection(void* context) override;

    // Posted by the SIP engine's thread hooks.
    void onSIPEngineStarted();
    void onSIPEngineStopped();

    // The voice and video engines' start and stop (installed by the media half; none: nothing).
    std::function<void()> startMediaEngines, stopMediaEngines;

private:
    VoIPService();
    void runOnce(ASIO::EventLoop& loop);
    // The debug console on the first free port of 3912-3921 (loopback only).
    void openConsole();

    std::string m_name = "VoIP";
    std::string m_versionText;
    std::string m_platform = "Windows";
    // The media half start installed, and its loop.
    std::weak_ptr<MediaSetFactory> m_mediaHalf;
    ASIO::EventLoop* m_mediaHalfLoop = nullptr;
    ResourcesManager m_resources;
    std::shared_ptr<ASIO::TCPAcceptor> m_consoleAcceptor;
    uint16_t m_consolePort = 0;
    std::atomic<int32_t> m_audioCodec{1};
    std::atomic<State> m_state{Idle};
    std::atomic<bool> m_started{false};
};

} // namespace qv
