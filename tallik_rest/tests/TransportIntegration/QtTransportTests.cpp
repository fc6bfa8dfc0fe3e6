#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "TallikRest/HttpClient.h"
#include "TallikRest/ServerRequest.h"
#include "TestSupport/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace TallikRest;

namespace {

class QtTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "transport_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path});
        DevService::WebApi::Settings settings;
        settings.printCodes = false;
        settings.downloadHost = false;
        module = DevService::WebApi::install(*server, settings);
        server->start();
        base = QString("https://127.0.0.1:%1%2").arg(server->port()).arg(QString::fromStdString(settings.basePath));
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
    }
    void TearDown() override
    {
        ctx.reset();
        server->stop();
        module.reset();
        server.reset();
        TKDFake::Core::instance().reset();
    }

    // Runs the Qt loop until c ends (bounded).
    bool wait(const Completion<Json>::Ptr& c)
    {
        QDeadlineTimer deadline(20000);
        while (!c->done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return c->done();
    }

    TestSupport::TempDir dir{"tk-rest"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> module;
    std::unique_ptr<TKD::UiContext> ctx;
    QString base;
};

} // namespace

TEST_F(QtTransportTest, AnswersOverVerifiedTlsWithTheExtraAuthority)
{
    ctx->single<HttpClient>().setExtraCaFile(QString::fromStdString(server->certs().caCertPath()));
    auto r = std::make_shared<ServerRequest>(*ctx, nullptr, base, "/time");
    auto c = r->execute(r->url(), {}, Performs::get(*ctx));
    ASSERT_TRUE(wait(c));
    ASSERT_NE(c->value(), nullptr);
    EXPECT_EQ(JsonRead::integer(*c->value(), "retcode", -1), 0);
    EXPECT_TRUE(c->value()->contains("_t"));
}

TEST_F(QtTransportTest, UnknownAuthorityIsRefused)
{
    auto r = std::make_shared<ServerRequest>(*ctx, nullptr, base, "/time");
    auto c = r->execute(r->url(), {}, Performs::get(*ctx));
    ASSERT_TRUE(wait(c));
    EXPECT_EQ(c->value(), nullptr);
    try {
        std::rethrow_exception(c->error());
    } catch (const ServerApiNetworkException& e) {
        EXPECT_FALSE(e.errors().isEmpty());
    } catch (...) {
        ADD_FAILURE() << "expected a network failure";
    }
}
