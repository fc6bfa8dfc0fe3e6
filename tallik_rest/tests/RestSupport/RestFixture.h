#pragma once
// A window context over the fake native core with a manual clock and a scripted transport (and a
// widget application, for the screens' services).
#include "RestSupport/FakeTransport.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TallikRest/HttpClient.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RestSupport {

class RestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "rest_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        // A folder of the test's own as the program's data folder (var/, tmp/): tests that run
        // at the same time never share one. A fixture may name another.
        m_appDir = m_appDirHolder.path().toStdString();
        TKD_FAKE_ON(tkd_appDir, [this] { return tkd_EString{m_appDir.data(), int32_t(m_appDir.size()), 0}; });
        auto clock = std::make_unique<TKD::ManualScheduler>();
        m_clock = clock.get();
        m_ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(clock));
        m_ctx->start();
        auto transport = std::make_unique<FakeTransport>();
        m_transport = transport.get();
        m_ctx->single<TallikRest::HttpClient>().setTransport(std::move(transport));
    }
    void TearDown() override
    {
        m_ctx.reset();
        TKDFake::Core::instance().reset();
    }

    TKD::UiContext& ctx() { return *m_ctx; }
    TKD::ManualScheduler& clock() { return *m_clock; }
    FakeTransport& http() { return *m_transport; }
    std::vector<std::string> logs(const std::string& level) const { return TKDFake::Core::instance().logTexts(level); }
    // Every log line of any level, joined, for searching.
    std::string allLogs() const
    {
        std::string all;
        for (const auto& l : TKDFake::Core::instance().logs()) all += l.text + "\n";
        return all;
    }

private:
    QTemporaryDir m_appDirHolder;
    std::string m_appDir;
    std::unique_ptr<TKD::UiContext> m_ctx;
    TKD::ManualScheduler* m_clock = nullptr;
    FakeTransport* m_transport = nullptr;
};

} // namespace RestSupport
