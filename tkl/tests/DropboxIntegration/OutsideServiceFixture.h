#pragma once
// The local service with its outside host (cloud files, e-signature) over real TLS: the window's
// outside-service settings point at that host, a request runs to its report over the Qt loop, and
// a link completes the way a user completes it in the browser (the authorize page confirmed).
#include "RestSupport/DevServiceRuns.h"
#include "DevService/WebApi/OutsideHost.h"
#include "TKD/ManualScheduler.h"
#include "TKDFake/Core.h"
#include "TKL/Dropbox/TSRDropBoxService.h"
#include "TKL/DropboxSign/TSRDropBoxSignService.h"
#include "TKL/TallikServerRequest.h"
#include "TKL/TallikWsServerRequest.h"

#include <QUrl>
#include <QUrlQuery>

#include <any>
#include <memory>
#include <optional>

namespace OutsideSupport {

class OutsideServiceTest : public RestSupport::DevServiceRuns {
protected:
    void SetUp() override
    {
        DevServiceRuns::SetUp();
        account = module->demoSubscriptionId();
        token = QString::fromStdString(module->issueTokens(account).accessToken);
        ctx->setHostSetting([url = outside->baseUrl()](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_DROPBOX_API_HOST" || name == "TK_DROPBOX_CONTENT_HOST" || name == "TK_SIGN_API_HOST")
                return url;
            if (name == "TK_SIGN_WEB_URL") return url + "/signatures";
            return std::nullopt;
        });
    }
    void beforeStart() override
    {
        DevService::WebApi::OutsideHost::Settings settings;
        settings.pageSize = 2;
        outside = std::make_unique<DevService::WebApi::OutsideHost>(*server, *module, settings);
    }
    void afterStop() override { outside.reset(); }

    TKL::TallikWsServerRequest::TokenSource tokens()
    {
        return [this] { return token; };
    }
    TKD::ManualScheduler& clock() { return dynamic_cast<TKD::ManualScheduler&>(ctx->scheduler()); }

    // The address the browser was last asked to open, or empty.
    static QString openedUrl()
    {
        const auto* call = TKDFake::Core::instance().last("tkd_openUrl");
        if (!call || call->args.empty()) return {};
        QString url = QString::fromStdString(call->args[0]); // recorded in quotes
        if (url.size() >= 2 && url.startsWith('"') && url.endsWith('"')) url = url.mid(1, url.size() - 2);
        return url;
    }

    // What the user does in the browser: the authorize page shows, and its form is confirmed.
    void confirm(const QString& uri)
    {
        auto page = std::make_shared<TKL::TallikServerRequest>(*ctx, uri, TKL::TSRType::get);
        ASSERT_FALSE(run(page));
        ASSERT_TRUE(page->responseBody().contains("Allow")) << page->responseBody().toStdString();
        const QString state = QUrlQuery(QUrl(uri)).queryItemValue("state");
        auto allow = std::make_shared<TKL::TallikServerRequest>(
            *ctx, QString::fromStdString(outside->baseUrl()) + "/oauth2/authorize", TKL::TSRType::post,
            TKL::TallikServerRequest::Headers{{"Content-Type", "application/x-www-form-urlencoded"}},
            ("state=" + state).toUtf8());
        ASSERT_FALSE(run(allow));
        ASSERT_TRUE(allow->responseBody().contains("is linked")) << allow->responseBody().toStdString();
    }

    // Links the account to a service without the dialog; the outside access token.
    QString linkAndToken(bool sign)
    {
        auto authorize = std::make_shared<TKL::Dropbox::TSRDropBoxAuthLink>(*ctx, tokens(), base,
                                                                            sign ? TKL::DropboxSign::kAuthorizePath
                                                                                 : "tallik/dropbox/oauth2/authorize");
        EXPECT_FALSE(run(authorize));
        confirm(std::any_cast<QString>(authorize->result()));
        std::shared_ptr<TKL::TallikServerRequest> access;
        if (sign)
            access = std::make_shared<TKL::DropboxSign::TSRDropBoxSignAccessToken>(*ctx, tokens(), base);
        else
            access = std::make_shared<TKL::Dropbox::TSRDropBoxAccessToken>(*ctx, tokens(), base);
        EXPECT_FALSE(run(access));
        return QString::fromStdString(
            TallikRest::Json::parse(access->responseBody().toStdString()).value("access_token", std::string()));
    }

    std::unique_ptr<DevService::WebApi::OutsideHost> outside;
    QString token;
    int64_t account = 0;
};

} // namespace OutsideSupport
