#include "TKL/Dropbox/TSRDropBoxService.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/JsonRequire.h"

namespace TKL::Dropbox {

using TallikRest::Json;


TSRDropBoxAccount::TSRDropBoxAccount(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, "tallik/dropbox/account", TSRType::get)
{}

std::optional<TSRError> TSRDropBoxAccount::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    const Json answer = Json::parse(text.toStdString());
    const Json& account = JsonRequire::object(answer, "account");
    JsonRequire::text(account, "account_id");
    JsonRequire::text(account, "email");
    DBAccount record{JsonRequire::text(JsonRequire::object(account, "name"), "display_name")};
    DropBoxUtil::of(m_ctx).dbAccount = record;
    setResult(record);
    return std::nullopt;
}

void TSRDropBoxAccount::handleFailed(const TSRError& error)
{
    DropBoxUtil::of(m_ctx).dbAccount.reset();
    TallikWsServerRequest::handleFailed(error);
}

TSRDropBoxAccessToken::TSRDropBoxAccessToken(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, "tallik/dropbox/oauth2/token", TSRType::post)
{}

std::optional<TSRError> TSRDropBoxAccessToken::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    const Json answer = Json::parse(text.toStdString());
    DBAccessToken record{JsonRequire::text(answer, "access_token")};
    JsonRequire::integer(answer, "expires_at");
    DropBoxUtil::of(m_ctx).dbAccessToken = record;
    setResult(record);
    return std::nullopt;
}

void TSRDropBoxAccessToken::handleFailed(const TSRError& error)
{
    DropBoxUtil::of(m_ctx).dbAccessToken.reset();
    TallikWsServerRequest::handleFailed(error);
}

TSRDropBoxAuthLink::TSRDropBoxAuthLink(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl,
                                       const QString& path)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, path, TSRType::get)
{}

std::optional<TSRError> TSRDropBoxAuthLink::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    setResult(JsonRequire::text(Json::parse(text.toStdString()), "uri"));
    return std::nullopt;
}

TSRDropBoxUnlink::TSRDropBoxUnlink(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl, const QString& path)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, path, TSRType::delete_)
{}

} // namespace TKL::Dropbox
