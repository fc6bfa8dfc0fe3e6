#pragma once
// Test helpers of the voice engine: every device module the engine and its channels make is a
// fake one (RealTime clock), optionally taken from a queue so two channels get their own tones;
// the engine is made per test and stopped at the end; a WAV file of a tone.
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"
#include "VoE/DeviceManager.h"
#include "VoE/Engine.h"
#include "VoIPService.h"

#include "../../../media/tests/Audio/WavBytes.h"
#include "../../../media/tests/TestTone.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <pthread.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>
#include <mutex>

namespace VoETest {

using Fake = Media::Audio::Devices::FakeAudioDeviceModule;

class FakeModules {
public:
    // Modules made on the voice engine's worker come from the queue when it holds one; the others
    // from the fallback (a fake module unless set).
    void push(qv::VoE::DeviceManager::Module module)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_queue.push_back(std::move(module));
    }
    void install()
    {
        qv::VoE::DeviceManager::setModuleFactory([this]() -> qv::VoE::DeviceManager::Module {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            std::lock_guard<std::mutex> g(m_lock);
            if (std::string(name) != "WINADEVS" && !m_queue.empty()) {
                auto m = m_queue.front();
                m_queue.pop_front();
                return m;
            }
            if (m_fallback) return m_fallback();
            return makeRef<Fake>(Fake::Options{});
        });
    }
    void setFallback(qv::VoE::DeviceManager::ModuleFactory fallback)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_fallback = std::move(fallback);
    }

private:
    std::mutex m_lock;
    std::deque<qv::VoE::DeviceManager::Module> m_queue;
    qv::VoE::DeviceManager::ModuleFactory m_fallback;
};

inline RefObj::Ptr<Fake> fakeWithTone(double hz)
{
    Fake::Options o;
    o.toneHz = hz;
    return makeRef<Fake>(o);
}

inline std::string writeToneWav(const TestSupport::TempDir& dir, const std::string& name, int rate, int ms,
                                double hz = 440.0)
{
    MediaTest::WavSpec spec;
    spec.rate = static_cast<uint32_t>(rate);
    spec.samples = MediaTest::tone(hz, rate, size_t(rate) * ms / 1000);
    auto bytes = MediaTest::wavBytes(spec);
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

// The voice engine's threads: its workers, the device monitor's and the fake devices' (named after
// the worker that started them).
inline size_t voiceThreads()
{
    size_t n = 0;
    for (const auto& name : threadNames()) n += name == "  VOE  " || name == " VOE#2 " || name == "WINADEVS";
    return n;
}

class EngineFixture : public ::testing::Test {
protected:
    // Tests point the service's resource folders at their own sounds; the folders come back after.
    void SetUp() override
    {
        resources = qv::VoIPService::instance().getResourcesManager();
        modules.install();
    }
    void TearDown() override
    {
        qv::VoIPService::instance().getResourcesManager() = resources;
        qv::VoE::Engine::destroyInstance();
        qv::VoE::Engine::setStartHookForTests({});
        qv::VoE::Engine::setLimitsForTests(std::chrono::seconds(10), std::chrono::seconds(5));
        qv::VoE::DeviceManager::setModuleFactory({});
    }
    std::shared_ptr<qv::VoE::Engine> start()
    {
        qv::VoE::Engine::createInstance();
        return qv::VoE::Engine::sharedInstance();
    }

    TestSupport::LogCapture log; // outlives the engine
    FakeModules modules;
    qv::ResourcesManager resources;
};

} // namespace VoETest
