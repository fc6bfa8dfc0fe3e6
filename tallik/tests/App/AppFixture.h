#pragma once
// A window context over the fake core (identity kept in a map, a fake account with one persona),
// a widget application on the offscreen platform, and a parent widget standing for the host
// window; web requests go to a scripted transport. What the context sends to the shell is kept in hostSent.
#include "../../../tkd/tests/Session/FakeAccount.h"
#include "RestSupport/FakeTransport.h"
#include "TKD/UiContext.h"
#include "TallikRest/HttpClient.h"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace AppTest {

class AppFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "app_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        SessionFixture::SetUp();
        account.add(100, {"15550001"});
        account.script();
        auto transport = std::make_unique<RestSupport::FakeTransport>();
        http = transport.get();
        ctx->single<TallikRest::HttpClient>().setTransport(std::move(transport));
        ctx->setHostSender([this](const std::string& method) { hostSent.push_back(method); });
        host = std::make_unique<QWidget>();
        host->setObjectName("host");
        host->resize(1000, 700);
    }
    void TearDown() override
    {
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SessionFixture::TearDown();
    }

    void signIn()
    {
        stored["subscriptionId"] = "77";
        stored["wsToken"] = "tok";
    }
    // Runs what waits for the next turn.
    void turn()
    {
        scheduler->advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> lines(const std::string& level) const { return fake().logTexts(level); }
    bool logged(const std::string& level, const std::string& text) const
    {
        for (const auto& l : lines(level))
            if (l == text) return true;
        return false;
    }

    FakeAccount account{fake()};
    RestSupport::FakeTransport* http = nullptr;
    std::vector<std::string> hostSent;
    std::unique_ptr<QWidget> host;
};

} // namespace AppTest
