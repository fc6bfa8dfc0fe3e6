#pragma once
// The service's e-signature link requests: the linked account and a short-lived access token.
// A malformed answer gives no record and the request still succeeds; a failure clears the record.
// The authorize address is the cloud-file request over the e-signature path; the unlink likewise.
#include "TKL/Dropbox/TSRDropBoxService.h"
#include "TKL/TallikWsServerRequest.h"

namespace TKL::DropboxSign {

inline constexpr const char* kAuthorizePath = "tallik/dropbox_sign/oauth2/authorize";
inline constexpr const char* kAccountPath = "tallik/dropbox_sign/account";

// result: DBSAccount, or nothing for a malformed answer.
class TSRDropBoxSignAccount : public TallikWsServerRequest {
public:
    TSRDropBoxSignAccount(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRDropBoxSignAccount"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
    void handleFailed(const TSRError& error) override;
};

// result: DBSAccessToken, or nothing for a malformed answer.
class TSRDropBoxSignAccessToken : public TallikWsServerRequest {
public:
    TSRDropBoxSignAccessToken(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRDropBoxSignAccessToken"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
    void handleFailed(const TSRError& error) override;
};

// result: the "uri" text (required): the address that starts the e-signature link.
class TSRDropBoxSignAuthLink : public Dropbox::TSRDropBoxAuthLink {
public:
    TSRDropBoxSignAuthLink(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
        : TSRDropBoxAuthLink(ctx, std::move(token), baseUrl, kAuthorizePath)
    {}
    QString className() const override { return "TSRDropBoxSignAuthLink"; }
};

} // namespace TKL::DropboxSign
