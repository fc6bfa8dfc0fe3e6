#include "VoIPService.h"

#include "Utils/SOM.h"

#include "ASIO/Connection.h"
#include "ASIO/EventLoop.h"
#include "ASIO/TCPAcceptor.h"
#include "DP/Net/SessionMgr.h"
#include "Exception.h"
#include "Protocols/AppDebug.h"
#include "Protocols/DebugConsole.h"
#include "WSCDebugPlugin.h"
#include "MTE/MTEDebugPlugin.h"
#include "DevKnobs.h"
#include "Log/Log.h"
#include "MediaEncryption.h"
#include "MediaInstall.h"
#include "MediaSet.h"
#include "OLCManager.h"
#include "SIPEngine.h"
#include "ViE/Engine.h"
#include "ViE/VideoFacadeFactory.h"
#include "VoE/VoiceEngineFactory.h"

#include <boost/asio/executor_work_guard.hpp>

#include <exception>
#include <utility>

namespace qv {

namespace {

const Utils::Version kVersion(0, 4, 74);

struct WorkRef {
    explicit WorkRef(ASIO::EventLoop& loop) : guard(boost::asio::make_work_guard(loop.ioContext())) {}
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
};

} // namespace

VoIPService::VoIPService() : m_versionText(kVersion.toString()) {}

VoIPService::~VoIPService() = default;

VoIPService& VoIPService::instance()
{
    static VoIPService* service = [] {
        auto* made = new VoIPService();
        ServiceContext::process().resources.store(&made->m_resources);
        return made;
    }();
    return *service;
}

bool VoIPService::isStarted()
{
    return instance().m_started.load();
}

Utils::Version VoIPService::version()
{
    return kVersion;
}

void VoIPService::runOnce(ASIO::EventLoop& loop)
{
    try {
        loop.ioContext().restart();
        loop.ioContext().run_one();
    } catch (const std::exception& e) {
        LOG_FLT("Error in VOIP IOService: %s", e.what());
    }
}

Utils::Result<void, Error> VoIPService::start(ASIO::EventLoop* loop, const std::string& root)
{
    WorkRef work(*loop);
    if (m_state.load() != Idle) return {};
    LOG_EVT("Starting VoIPService (version: %s) ...", kVersion.toString().c_str());
    m_resources.setRoot(root);
    // Singletons registered since the application's pass (a library loaded after it).
    Utils::SOM::instance().createAll();
    // libsrtp (its self-tests, ~70 ms) readies beside the start, which does not wait for it.
    MediaEncryption::startSRTPInit();
    ServiceContext::process().loop.store(loop);
    // The media half on this loop, unless the owner put its own in place before; ours again when
    // the loop changed.
    const auto sets = MediaSetFactory::current();
    const bool none = !sets && !OLCManager::instance().dispatcherFactory();
    const bool oursElsewhere = sets && sets == m_mediaHalf.lock() && m_mediaHalfLoop != loop;
    if (none || oursElsewhere) {
        installMediaHalf(*loop);
        m_mediaHalf = MediaSetFactory::current();
        m_mediaHalfLoop = loop;
    }
    // With our media half the voice engine carries the audio; its start and stop join ours once.
    static bool voiceEngine = false;
    if (m_mediaHalfLoop && !std::exchange(voiceEngine, true)) VoE::VoiceEngineFactory::install(startMediaEngines, stopMediaEngines);
    if (DevKnobs::develop()) openConsole();
    auto engine = SIPEngine::instance();
    engine->onStarted = [] { VoIPService::instance().onSIPEngineStarted(); };
    engine->onStopped = [] { VoIPService::instance().onSIPEngineStopped(); };
    engine->start();
    while (m_state.load() == Idle) runOnce(*loop);
    if (m_state.load() == Down) return Utils::Failure(Error::SipEngineDown);
    if (startMediaEngines) startMediaEngines();
    ViE::Engine::startup({});
    ViE::VideoFacadeFactory::install();
    m_started.store(true);
    LOG_EVT("VoIPService has been started");
    return {};
}

void VoIPService::stop()
{
    ASIO::EventLoop* loop = ServiceContext::process().loop.load();
    if (!loop) return;
    loop->ioContext().restart();
    WorkRef work(*loop);
    if (m_state.load() != Running) return;
    // Stopping: a call leg that ends now is not started again, nor a sound or a device change.
    m_started.store(false);
    LOG_EVT("Stopping VoIPService ...");
    auto engine = SIPEngine::instance();
    engine->stop(false);
    // The screen shares' parked data-network sessions go with the service.
    DP::Net::SessionMgr::clearFreeList();
    while (m_state.load() == Running) runOnce(*loop);
    engine->join();
    SIPEngine::resetInstance();
    m_state.store(Idle);
    LOG_EVT(" Stopping all workers...");
    OLCManager::instance().joinDetachedWorkers();
    MediaEncryption::finishSRTPInit();
    LOG_EVT(" Workers have been stopped");
    if (stopMediaEngines) stopMediaEngines();
    ViE::VideoFacadeFactory::uninstall();
    ViE::Engine::shutdown();
    m_started.store(false);
    LOG_EVT("VoIPService has been stopped");
}

void VoIPService::onSIPEngineStarted()
{
    ASIO::EventLoop* loop = ServiceContext::process().loop.load();
    if (!loop) return;
    loop->post([this] {
        m_state.store(Running);
        LOG_EVT("SIPEngine has been started");
    });
}

void VoIPService::onSIPEngineStopped()
{
    ASIO::EventLoop* loop = ServiceContext::process().loop.load();
    if (!loop) return;
    loop->post([this] {
        if (m_state.load() == Idle)
            LOG_EVT("SIPEngine hasn't been started");
        else
            LOG_EVT("SIPEngine stopped");
        m_state.store(Down);
    });
}

ASIO::Connection* VoIPService::createConnection(void*)
{
    ASIO::EventLoop* loop = ServiceContext::process().loop.load();
    if (!loop) return nullptr;
    return new ASIO::Connection(loop->ioContext(), new Protocols::AppDebug(Protocols::DebugConsole::kLineBufferSize), "Connection");
}

void VoIPService::openConsole()
{
    ASIO::EventLoop* loop = ServiceContext::process().loop.load();
    // A console of an earlier start goes first: its port is the first one tried again.
    if (m_consoleAcceptor) m_consoleAcceptor->close();
    m_consoleAcceptor.reset();
    m_consolePort = 0;
    for (uint16_t port = 3912; port <= 3921; ++port) {
        auto acceptor = std::make_shared<ASIO::TCPAcceptor>(this, loop->ioContext());
        try {
            acceptor->setEndpoint("127.0.0.1", port);
            acceptor->open(false);
            acceptor->startAccept();
        } catch (const Exception&) {
            acceptor->close();
            LOG_FLT("Can't open APP Debug port on %u", port);
            continue;
        }
        m_consoleAcceptor = std::move(acceptor);
        m_consolePort = port;
        WSCDebugPlugin::instance().enableConsole();
        MTE::MTEDebugPlugin::instance().enableConsole();
        LOG_INF("App debug connection accepted on port %u", port);
        return;
    }
}

} // namespace qv
