#pragma once
// The service's cloud-file link requests: the linked account, a short-lived access token, the
// address that starts a link, and the unlink. The account and token requests keep their records in
// DropBoxUtil and clear them when they fail.
#include "TKL/TallikWsServerRequest.h"

namespace TKL::Dropbox {

// result: DBAccount.
class TSRDropBoxAccount : public TallikWsServerRequest {
public:
    TSRDropBoxAccount(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRDropBoxAccount"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
    void handleFailed(const TSRError& error) override;
};

// result: DBAccessToken.
class TSRDropBoxAccessToken : public TallikWsServerRequest {
public:
    TSRDropBoxAccessToken(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRDropBoxAccessToken"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
    void handleFailed(const TSRError& error) override;
};

// result: the "uri" text (required). Shared by both services.
class TSRDropBoxAuthLink : public TallikWsServerRequest {
public:
    TSRDropBoxAuthLink(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl,
                       const QString& path = "tallik/dropbox/oauth2/authorize");
    QString className() const override { return "TSRDropBoxAuthLink"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// No result. Shared by both services.
class TSRDropBoxUnlink : public TallikWsServerRequest {
public:
    TSRDropBoxUnlink(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl,
                     const QString& path = "tallik/dropbox/account");
    QString className() const override { return "TSRDropBoxUnlink"; }
};

} // namespace TKL::Dropbox
