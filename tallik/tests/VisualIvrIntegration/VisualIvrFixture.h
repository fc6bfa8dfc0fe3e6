#pragma once
// The visual IVR screens against the local service over TLS: a widget application, the kit's
// fonts, the account's access token, a scripted call "901" and the panel fed by the call
// screen's poller; grabs go to <build>/grabs/.
#include "DevService/WebApi/IvrCallRoutes.h"
#include "RestSupport/DevServiceRest.h"
#include "TKD/ManualScheduler.h"
#include "TKL/Ivr/VisualIvr.h"
#include "TKL/Ivr/VisualIvrPoller.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/VisualIvr.h"
#include "TallikRest/AccessToken.h"
#include "UiSupport/UiFixture.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace VisualIvrTest {

using DevService::WebApi::IvrCallRoutes;

class VisualIvrFixture : public RestSupport::DevServiceRest {
protected:
    static constexpr const char* kCall = "901";

    void SetUp() override
    {
        if (!qApp) {
            static int argc = 1;
            static char name[] = "visual_ivr_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        DevServiceRest::SetUp();
        EXPECT_TRUE(Tallik::Style::AssetStore::of(*ctx).fontsRegistered());
        account = module->demoSubscriptionId();
        token = QString::fromStdString(module->issueTokens(account).accessToken);
        ctx->single<TallikRest::AccessTokenSource>().read = [this] { return token; };
    }
    void TearDown() override
    {
        poller.reset();
        delete panel;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DevServiceRest::TearDown();
    }
    TKD::ManualScheduler& clock() { return static_cast<TKD::ManualScheduler&>(ctx->scheduler()); }

    // The panel over the placeholder, 420 x 640, fed by the poll of call 901.
    void showPanel(int height = 640)
    {
        panel = new Tallik::VisualIvr::VisualIvr(
            *ctx, TKL::Ivr::IvrResponse::empty(), "Acme\n+1 555 0100", true, [this] { ++toggles; }, height);
        UiSupport::UiFixture::onWhite(*panel);
        panel->resize(420, height);
        panel->show();
        // A new call screen of its own call: the window has no IVR call yet.
        ctx->single<TKL::Ivr::VisualIvr>().callId.clear();
        poller = std::make_unique<TKL::Ivr::VisualIvrPoller>(*ctx, Tallik::VisualIvr::IvrContext::tokens(*ctx),
                                                             Tallik::VisualIvr::IvrContext::baseAddress(*ctx),
                                                             [this](const TKL::Ivr::IvrResponse& r) {
                                                                 ++answers;
                                                                 panel->setResponse(r);
                                                             });
        poller->setCallId(kCall);
    }
    // One tick of the poll and its answer.
    void pollOnce()
    {
        ASSERT_TRUE(tickAnswered()) << "no poll answered";
        settle();
    }
    // One tick of the poll; true once its answer came. With the fixture's poller that is the
    // answer reaching the panel (a placeholder reaches only the window's last response): a poller
    // a test replaced may still have an answer under way, which lands in the window's last
    // response too. A panel that polls itself is seen only through the window's last response.
    bool tickAnswered()
    {
        TKL::Ivr::IvrResponse& last = ctx->single<TKL::Ivr::VisualIvr>().lastResponse;
        last.serial = "pending";
        const int before = answers;
        clock().advance(TKL::Ivr::VisualIvrPoller::kPollMs);
        return waitFor([&] {
            if (last.serial == "pending") return false;
            return !poller || answers > before || last.isPlaceholder;
        });
    }
    // Ends a running slide and lets deleted pages go.
    void settle()
    {
        clock().advance(Tallik::VisualIvr::VisualIvr::kSlideMs + 20);
        turn();
    }
    // Deletes what a rebuild left and shows what it added (both are queued).
    static void turn()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::vector<std::string> posts() { return IvrCallRoutes::posts(*module, kCall); }
    // Waits until the service has taken n commands.
    bool postsReach(size_t n)
    {
        return waitFor([&] { return posts().size() >= n; });
    }
    // The visible widgets of class T (named name, when given) in the panel; the kit's classes have
    // no meta-object of their own, so each child is cast.
    template <class T>
    std::vector<T*> visible(const QString& name = {})
    {
        std::vector<T*> out;
        for (QWidget* w : panel->findChildren<QWidget*>(name))
            if (auto* t = dynamic_cast<T*>(w); t && w->isVisibleTo(panel)) out.push_back(t);
        return out;
    }
    template <class T>
    T* shown(const QString& name = {})
    {
        auto all = visible<T>(name);
        return all.empty() ? nullptr : all.front();
    }

    int64_t account = 0;
    QString token;
    Tallik::VisualIvr::VisualIvr* panel = nullptr;
    std::unique_ptr<TKL::Ivr::VisualIvrPoller> poller;
    int toggles = 0;
    int answers = 0; // the poller's answers that reached the panel
};

} // namespace VisualIvrTest
