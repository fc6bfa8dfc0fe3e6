// The service's start, the developer switches a release build ignores, and the resource folders.
#include "../Common/ServiceFixture.h"
#include "ASIO/Connection.h"
#include "ASIO/TCPAcceptor.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/SessionMgr.h"
#include "DevKnobs.h"
#include "Utils/SOM.h"
#include "MediaDispatcher.h"
#include "MediaEncryption.h"
#include "MediaParams.h"
#include "OLCManager.h"
#include "Protocols/AppDebug.h"
#include "VoIPChannel.h"
#include "VoIPSession.h"
#include "SIPEngine.h"
#include "ResourcesManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"
#include "Utils/functions.h"
#include "VoIPService.h"
#include "WSChannel.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both variables are set before the service loop is asked for, so a start made by that call
// already finds them. The expectations compare with DevKnobs::built() rather than with a fixed
// value, so one test serves both kinds of build: where built() is true the switches read as on,
// otherwise as off in spite of the environment.
TEST(VoIPService, StartsOnceAndHonoursDeveloperSwitchesOnlyInADevelopmentBuild)
{
    ::setenv("ZN_IS_DEVELOP", "YES", 1);
    ::setenv("ZN_SECURE_MEDIA", "NO", 1);
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    EXPECT_TRUE(qv::VoIPService::isStarted());
    EXPECT_EQ(service.state(), qv::VoIPService::Running);
    // The start began readying libsrtp, before any media was encrypted; the first encryption
    // waits for it.
    EXPECT_TRUE(qv::MediaEncryption::srtpInitStarted());
    // The earlier check shows just that the work has begun. Once this call returns it must be
    // finished, so the next check needs no waiting.
    qv::MediaEncryption::initSRTP();
    EXPECT_TRUE(qv::MediaEncryption::srtpInitialized());
    // Running: nothing happens, whatever folder an earlier start of this process gave it.
    const std::string root = service.getResourcesManager().root();
    EXPECT_TRUE(service.start(&loop, "/elsewhere").ok());
    EXPECT_EQ(service.getResourcesManager().root(), root);
    EXPECT_EQ(qv::DevKnobs::develop(), qv::DevKnobs::built());
    EXPECT_EQ(qv::DevKnobs::insecureMedia(), qv::DevKnobs::built());
    if (!qv::DevKnobs::built()) {
        EXPECT_EQ(service.consolePort(), 0u);
    }
    ::setenv("ZN_IS_DEVELOP", "yes", 1);
    // The value has to be exactly "YES": lower case here and a trailing blank below both read as
    // off. In a development build this also shows that the variable is read again on a later call,
    // since develop() was true a few lines above.
    EXPECT_FALSE(qv::DevKnobs::develop());
    ::setenv("ZN_IS_DEVELOP", "YES ", 1);
    EXPECT_FALSE(qv::DevKnobs::develop());
    ::unsetenv("ZN_IS_DEVELOP");
    ::unsetenv("ZN_SECURE_MEDIA");
    // The hello carries the name alone; the upgrade request adds the engine version.
    EXPECT_EQ(qv::WSChannel::userAgent(), "VoIP_0.4.74/Windows");
}

TEST(VoIPService, StopsOnTheEngineLoopAndStartsAgain)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    auto before = qv::SIPEngine::instance();
    // While it stops, the service no longer counts as started: a call leg that ends meanwhile is
    // not started again.
    bool startedWhileStopping = true;
    // The hook is wrapped, not replaced, so the media engines are still stopped. The flag starts
    // as true, so the test also fails if stop() does not call the hook at all. The stored function
    // may be empty, and calling an empty std::function throws, hence the test before the call.
    const auto kept = service.stopMediaEngines;
    service.stopMediaEngines = [&] {
        startedWhileStopping = qv::VoIPService::isStarted();
        if (kept) kept();
    };
    bool stopped = false;
    // The stop runs as a task on the loop while the test pumps it. The flag is set after stop()
    // has returned, so the checks below see the finished state and not one halfway through.
    loop.post([&] {
        service.stop();
        stopped = true;
    });
    ASSERT_TRUE(voiptest::pumpUntil([&] { return stopped; }));
    // The wrapper refers to locals of this test, so it has to be gone before a later stop could
    // call it.
    service.stopMediaEngines = kept;
    EXPECT_FALSE(startedWhileStopping);
    EXPECT_EQ(service.state(), qv::VoIPService::Idle);
    EXPECT_FALSE(qv::VoIPService::isStarted());
    service.stop(); // idle: nothing
    EXPECT_TRUE(service.start(&loop, "").ok());
    EXPECT_TRUE(qv::VoIPService::isStarted());
    EXPECT_NE(qv::SIPEngine::instance(), before); // a new engine
}

// The stop comes first because a start of a running service does nothing and would leave the new
// registration pending. The handler must then run exactly once and the pending count must be back
// at zero.
TEST(VoIPService, AStartCreatesTheSingletonsRegisteredSinceTheLastPass)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    bool stopped = false;
    loop.post([&] {
        service.stop();
        stopped = true;
    });
    ASSERT_TRUE(voiptest::pumpUntil([&] { return stopped; }));
    int created = 0;
    ASSERT_TRUE(Utils::SOM::addFunctionHandler([&created] { ++created; }, 90));
    EXPECT_TRUE(service.start(&loop, "").ok());
    EXPECT_EQ(created, 1) << "the late registration is created by the start";
    EXPECT_EQ(Utils::SOM::instance().pendingCount(), 0u);
}

TEST(VoIPService, StopDropsTheDataNetworksParkedSessions)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    // The process-wide objects as the program makes them, the data network's session manager too.
    struct Singletons {
        Singletons() { Utils::SOM::instance().createAll(); }
        // As a destructor this also runs when a failed ASSERT returns from the test early.
        ~Singletons() { Utils::SOM::instance().destroyAll(); }
    } singletons;
    DP::Net::SessionMgr* sessions = DP::Net::SessionMgr::instance();
    ASSERT_NE(sessions, nullptr);
    DP::Net::SessionImpl* parked = sessions->getSession("dp://127.0.0.1:1/", loop, nullptr);
    parked->release(false);
    // The released session is counted as parked after the loop has run, so the test waits for it.
    // Without this wait the zero after the stop would prove nothing, as there might have been no
    // parked session to drop.
    ASSERT_TRUE(voiptest::pumpUntil([&] { return sessions->parkedCount() == 1; }));
    bool stopped = false;
    loop.post([&] {
        service.stop();
        stopped = true;
    });
    ASSERT_TRUE(voiptest::pumpUntil([&] { return stopped; }));
    EXPECT_EQ(sessions->parkedCount(), 0u);
    // The parked list is empty as soon as stop() returns, but the session objects may need further
    // turns of the loop before the last one is gone, so this count is pumped for.
    EXPECT_TRUE(voiptest::pumpUntil([] { return DP::Net::SessionImpl::liveCount() == 0; }));
    EXPECT_TRUE(service.start(&loop, "").ok());
    EXPECT_TRUE(qv::VoIPService::isStarted());
}

TEST(VoIPService, StartPutsTheMediaHalfInPlaceUnlessTheOwnerDid)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    // The fakes the fixture installed before the first start stay in place.
    EXPECT_EQ(std::dynamic_pointer_cast<qv::MediaParamsFactory>(qv::MediaSetFactory::current()), nullptr);
    // Both fakes are kept so that they can be put back at the end; later tests in this process
    // rely on the same service.
    const auto fakeSets = qv::MediaSetFactory::current();
    const auto fakeDispatchers = qv::OLCManager::instance().dispatcherFactory();
    bool stopped = false;
    loop.post([&] {
        service.stop();
        stopped = true;
    });
    ASSERT_TRUE(voiptest::pumpUntil([&] { return stopped; }));
    // The two places are emptied while the service is idle, so the next start finds them unfilled
    // and has to supply its own factories.
    qv::MediaSetFactory::install(nullptr);
    qv::OLCManager::instance().setDispatcherFactory(nullptr);
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    // This log is shared by the process and may already hold such lines, so the count before the
    // start is compared with the count after it instead of with zero.
    const size_t failedInits = log.countContaining("srtp_init failed");
    EXPECT_TRUE(service.start(&loop, "").ok());
    EXPECT_NE(std::dynamic_pointer_cast<qv::MediaParamsFactory>(qv::MediaSetFactory::current()), nullptr);
    // libsrtp was started by the first start: the media half's own start leaves it be.
    EXPECT_EQ(log.countContaining("srtp_init failed"), failedInits);
    auto factory = qv::OLCManager::instance().dispatcherFactory();
    ASSERT_TRUE(factory);
    EXPECT_NE(std::dynamic_pointer_cast<qv::MediaDispatcher>(factory(std::make_shared<qv::VoIPSession>())), nullptr);
    qv::MediaSetFactory::install(fakeSets);
    qv::OLCManager::instance().setDispatcherFactory(fakeDispatchers);
}

TEST(VoIPService, TheConsolesSessionsComeFromTheService)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    ASIO::IConnectionFactory& factory = service;
    // The factory hands back a raw pointer; the shared_ptr takes ownership of it here.
    std::shared_ptr<ASIO::Connection> session(factory.createConnection(nullptr));
    ASSERT_NE(session, nullptr);
    EXPECT_STREQ(session->name(), "Connection");
    EXPECT_EQ(&session->ioContext(), &loop.ioContext());
    EXPECT_NE(dynamic_cast<Protocols::AppDebug*>(session->protocol()), nullptr);
    // An open console accepts through the service, on the loopback port it reports.
    if (const auto& acceptor = service.consoleAcceptor()) {
        EXPECT_EQ(acceptor->localPort(), service.consolePort());
        std::string prompt;
        std::atomic<bool> done{false};
        // The client blocks in connect and read while the service's side advances only as this
        // test pumps the loop, so the two need separate threads. The prompt is written before the
        // flag is set and read after the join, so it needs no lock.
        std::thread client([&] {
            boost::asio::io_context io;
            boost::asio::ip::tcp::socket socket(io);
            boost::system::error_code ec;
            socket.connect({boost::asio::ip::make_address("127.0.0.1"), service.consolePort()}, ec);
            // Five characters are exactly "cmd> ", so the read completes as soon as the prompt has
            // arrived. If connecting or reading fails, the prompt stays empty but the flag is
            // still set: the wait ends and the comparison below reports the failure.
            char text[5];
            if (!ec) boost::asio::read(socket, boost::asio::buffer(text), ec);
            if (!ec) prompt.assign(text, sizeof(text));
            done = true;
        });
        // An EXPECT and not an ASSERT, because returning here would destroy a thread that has not
        // been joined, which terminates the program.
        EXPECT_TRUE(voiptest::pumpUntil([&] { return done.load(); }));
        client.join();
        EXPECT_EQ(prompt, "cmd> ");
    }
}

// A channel whose close fails after it has asked for its closed report.
class FailingCloseChannel : public qv::VoIPChannel {
public:
    FailingCloseChannel(const qv::Notice& n, qv::SIPEngine& engine) : VoIPChannel(n), m_engine(engine) {}
    void sendOffer(const std::string&) override {}
    void sendAnswer(const std::string&) override {}
    void sendMessage(const std::string&) override {}
    void sendChatMessage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void close() override
    {
        qv::VoIPSession* session = this->session().get();
        qv::SIPEngine* engine = &m_engine;
        // The report is queued before the throw, so it still reaches the engine although close()
        // itself fails. That is how the channel count can come down to zero during the drain.
        engine->post([engine, session, this] { engine->onWSChannelClosed(session, this); });
        throw std::runtime_error("close failed");
    }

private:
    qv::SIPEngine& m_engine;
};

TEST(SIPEngineStop, AHandlerThatThrowsWhileTheChannelsCloseIsLoggedAndTheDrainGoesOn)
{
    voiptest::serviceLoop(); // the media set a channel's parameters come from
    TestSupport::LogCapture log;
    auto engine = std::make_shared<qv::SIPEngine>();
    std::atomic<bool> stopped{false};
    engine->onStopped = [&] { stopped = true; };
    // The lambda refers to the local pointer instead of copying it; a copy held by the engine's
    // own factory would keep the engine alive for good.
    engine->setChannelFactory(
        [&engine](const qv::Notice& n) { return std::make_shared<FailingCloseChannel>(n, *engine); });
    engine->start();
    auto session = std::make_shared<qv::VoIPSession>();
    qv::Notice start(qv::Notice::Start, session);
    start.setIntAttr("secure_media", 0);
    engine->notify(start);
    // The count is read by a task posted after the notice, on the engine's side, and get() blocks
    // until it has run. It confirms that there is one channel to close before the stop is tried.
    std::promise<size_t> count;
    engine->post([&] { count.set_value(engine->channelCount()); });
    ASSERT_EQ(count.get_future().get(), 1u);
    engine->stop(true);
    // No waiting here: stop(true) must return with the drain finished. One channel throws once, so
    // one line is expected in the log.
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(engine->channelCount(), 0u);
    EXPECT_EQ(log.countContaining("Unhandled exception in IO Service: close failed"), 1u);
}

int ownNice()
{
    // Linux keeps the nice value per thread, so the thread's own id is passed; the process id
    // would give the main thread's value.
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// The signalling thread raises itself to the highest scheduling priority the process may take.
TEST(VoIPService, GetCodecsFillsTheListWithTheVoiceEnginesCodecs)
{
    struct Offered final : qv::MediaEngineFactory {
        std::vector<qv::MediaCodec> codecs() const override { return {{103, 16000, "ISAC", 1}, {0, 8000, "PCMU", 1}}; }
    };
    const auto before = qv::MediaEngineFactory::current();
    qv::MediaEngineFactory::install(std::make_shared<Offered>());
    // The list starts with an entry the engine does not offer. Two entries afterwards, not three,
    // show that the old content is replaced and not added to.
    std::vector<qv::MediaCodec> listed{{9, 8000, "G722", 1}};
    qv::VoIPService::instance().getCodecs(listed);
    // Put back before the first ASSERT, so a failure cannot leave the fake factory installed for
    // later tests.
    qv::MediaEngineFactory::install(before);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "ISAC");
    EXPECT_EQ(listed[1].payloadType, 0);
}

TEST(SIPEngineThread, RunsAtTheHighestPriority)
{
    int highest = 0;
    // A short-lived thread finds out what value can be reached, so the test's own thread keeps its
    // priority.
    std::thread([&] {
        Utils::setThreadPriority(pthread_self(), 3);
        highest = ownNice();
    }).join();
    // A lower nice value means a higher priority. With an own value of 0, a result of 0 means the
    // raise had no effect and the test is skipped, while -5 would let it go on.
    if (highest >= ownNice()) GTEST_SKIP() << "this process may not raise a thread's priority";
    auto engine = std::make_shared<qv::SIPEngine>();
    engine->start();
    std::promise<int> nice;
    engine->post([&] { nice.set_value(ownNice()); });
    EXPECT_EQ(nice.get_future().get(), highest);
    engine->stop(true);
}

TEST(ResourcesManager, RootGetsOneSlashAndSoundsFallBackToTheRoot)
{
    TestSupport::TempDir dir("tk-res");
    qv::ResourcesManager r;
    // An empty root stays empty; adding the slash would turn it into the root of the file system.
    r.setRoot("");
    EXPECT_EQ(r.root(), "");
    r.setRoot(dir.path);
    EXPECT_EQ(r.root(), dir.path + "/");
    EXPECT_EQ(r.getKrispPath(), dir.path + "/krisp/");
    r.setRoot(dir.path + "/");
    EXPECT_EQ(r.root(), dir.path + "/");
    // The file exists in neither folder yet, and the path under the root is returned all the same,
    // so a result does not mean that the file is there.
    EXPECT_EQ(r.getSoundPath("welcome.wav"), dir.path + "/welcome.wav");
    // Once the file exists under sounds, the same call on the same object picks it, so the choice
    // is made at the time of the call.
    dir.write("sounds/welcome.wav", "RIFF");
    EXPECT_EQ(r.getSoundPath("welcome.wav"), dir.path + "/sounds/welcome.wav");
}

} // namespace
