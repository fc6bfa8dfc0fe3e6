#pragma once
// The main window signed in over the fake account, with the client's connection state, the
// session's block notice and the account flag driven from the test; banner events read back from
// the fake core's records; grabs go to <build>/app_gallery/*.png for looking at.
#include "AppFixture.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazClient.h"
#include "Tallik/App/Main.h"
#include "Tallik/App/MainWindowContent.h"
#include "TestSupport/TestPaths.h"

#include <QDir>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace AppTest {

class ShellFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ctx->setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_WEB_SITE_URL") return "https://site.test";
            return std::nullopt;
        });
    }
    QWidget* startSignedIn()
    {
        signIn();
        QWidget* root = Tallik::App::Main::run(*ctx, {}, host.get());
        root->resize(host->size());
        host->show();
        return root;
    }
    Tallik::App::MainWindowContent& content() { return *Tallik::App::MainWindowContent::of(*ctx); }
    void clientState(int32_t state) { TKD::Zaz::ZazClient::__onStateChanged(*ctx, 0, state); }
    void block(const std::string& reason)
    {
        TKD::TkdUserSession::__onBlocked(*ctx, reason.data(), static_cast<uint32_t>(reason.size()));
    }
    void advance(int ms)
    {
        scheduler->advance(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The labels of the usage events sent since call index from, in order.
    std::vector<std::string> banners(size_t from = 0) const
    {
        std::vector<std::string> out;
        const auto& calls = TKDFake::Core::instance().calls();
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].name == "tkd_eventTracking") out.push_back(calls[i].args.at(2));
        return out;
    }
    void grab(const QString& name)
    {
        const QString dir = QString(TK_BINARY_DIR) + "/app_gallery";
        QDir().mkpath(dir);
        ASSERT_TRUE(host->grab().save(dir + "/" + name + ".png"));
    }
};

} // namespace AppTest
