#pragma once
// A window context that talks to the local service over real TLS (targets that link
// devservice_lib): the service's web API in a fresh folder, its authority trusted through the
// transport's extra authority file, and a bounded wait that runs the Qt loop.
#include "DevService/Server.h"
#include "FamilySupport/Watch.h"
#include "DevService/WebApi/Module.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TallikRest/HttpClient.h"
#include "TestSupport/QtPump.h"
#include "TestSupport/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace RestSupport {

class DevServiceRest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "rest_service_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path});
        DevService::WebApi::Settings settings;
        settings.printCodes = false;
        settings.downloadHost = false;
        module = DevService::WebApi::install(*server, settings);
        beforeStart();
        server->start();
        base = QString("https://127.0.0.1:%1%2").arg(server->port()).arg(QString::fromStdString(settings.basePath));
        baseBytes = base.toStdString();
        TKDFake::Core::instance().on<decltype(&::tkd_apiURL)>("tkd_apiURL", [this] {
            return tkd_EString{baseBytes.data(), static_cast<int32_t>(baseBytes.size()), 0};
        });
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
        ctx->single<TallikRest::HttpClient>().setExtraCaFile(QString::fromStdString(server->certs().caCertPath()));
    }
    void TearDown() override
    {
        ctx.reset();
        server->stop();
        afterStop();
        module.reset();
        server.reset();
        TKDFake::Core::instance().reset();
    }

    // Hooks of a fixture that adds listeners of its own to the service.
    virtual void beforeStart() {}
    virtual void afterStop() {}

    // Runs the Qt loop until done() holds (bounded); its last value.
    static bool waitFor(const std::function<bool()>& done) { return TestSupport::pumpQtUntil(done); }
    // c's value once it has ended (bounded); a failure or no end is a test failure and gives T().
    template <class T>
    T result(const std::shared_ptr<TallikRest::Completion<T>>& c)
    {
        auto o = FamilySupport::watch(c);
        EXPECT_TRUE(waitFor([&] { return o->done(); })) << "pending";
        EXPECT_TRUE(o->value.has_value()) << "failed";
        return o->value.value_or(T());
    }

    TestSupport::TempDir dir{"tk-rest"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::unique_ptr<TKD::UiContext> ctx;
    QString base;
    std::string baseBytes;
};

} // namespace RestSupport
