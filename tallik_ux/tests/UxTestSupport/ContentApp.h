#pragma once
// The application stand-in against devservice's content host (media and plug-in areas): a
// started application whose main thread is the test's, an audio-player stand-in made by the
// application's create-audio-player operation, and a way to run main-thread tasks until a
// condition holds.
#include "DevService/Content/Host.h"
#include "DevService/Content/Media.h"
#include "DevService/Content/Plugins.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "TKD/AudioPlayerHost.h"
#include "TestSupport/FileBytes.h"
#include "UxTestSupport/EngineFixture.h"
#include "UxTestSupport/UxTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace UxTest {

using TestSupport::readFile;

// Counts what the player is told; the test sets its state and position as the media engine would.
class StandInPlayer : public TKD::UxAudioPlayer {
public:
    using Ptr = RefObj::Ptr<StandInPlayer>;
    explicit StandInPlayer(std::string path) : UxAudioPlayer(std::move(path)) {}
    void main_destroy() override { ++destroys; }
    void main_setCurrentTimeMs(uint32_t ms) override { seeks.push_back(ms); }
    void main_play() override
    {
        ++plays;
        setState(Playing);
    }
    void main_pause() override
    {
        ++pauses;
        setState(Paused);
    }
    void at(uint32_t positionMs, uint32_t durationMs = 9000)
    {
        setPosition(positionMs);
        setDuration(durationMs);
    }
    int plays = 0, pauses = 0, destroys = 0;
    std::vector<uint32_t> seeks;
};

class PlayerApp : public TestApp, public TKD::AudioPlayerHost {
public:
    TKD::UxAudioPlayer::Ptr createAudioPlayer(const std::string& path) override
    {
        if (!makePlayers) return nullptr;
        auto p = makeRef<StandInPlayer>(path);
        players.push_back(p);
        return p;
    }
    bool makePlayers = true;
    std::vector<StandInPlayer::Ptr> players;
};

class ContentApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKE::Application::resetRunningForTests();
        LogCapture::get().clear();
        server = std::make_unique<DevService::Server>(DevService::Server::Options{serviceDir.path});
        host = DevService::Content::install(*server);
        DevService::Content::Media::install(*host);
        plugins = DevService::Content::installPlugins(*host, serviceDir.path);
        server->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath()));
        app = std::make_unique<PlayerApp>();
        ASSERT_TRUE(app->setupDataDir(dataDir.path));
        app->start();
        app->runMain();
    }
    void TearDown() override
    {
        if (app) {
            app->stop();
            app->runMain();
            app.reset();
        }
        server->stop();
        TKE::Application::resetRunningForTests();
    }
    // Runs the main thread's tasks until cond holds (bounded by a limit reached only on failure).
    bool pumpMainUntil(const std::function<bool()>& cond)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (app->runMain() == 0) std::this_thread::yield();
        }
        return true;
    }
    std::string url(const std::string& path) const { return host->url(path); }

    TempDir serviceDir;
    TempDir dataDir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Content::Host> host;
    std::shared_ptr<DevService::Content::Plugins> plugins;
    std::unique_ptr<PlayerApp> app;
};

} // namespace UxTest
