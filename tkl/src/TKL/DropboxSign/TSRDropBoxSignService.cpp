/*
 * Fetches the linked e-signature account and its access token from the service and keeps both in
 * the context's DropBoxUtil, where other code can read them without a new request. Both requests
 * work alike: the base class judges the answer first, then the JSON is checked in full, and only
 * then is the record stored and set as the result.
 */
#include "TKL/DropboxSign/TSRDropBoxSignService.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "TKL/Dropbox/JsonRequire.h"
#include "TKL/TKLLogger.h"

namespace TKL::DropboxSign {

using TallikRest::Json;
namespace JsonRequire = Dropbox::JsonRequire;

TSRDropBoxSignAccount::TSRDropBoxSignAccount(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, kAccountPath, TSRType::get)
{}

std::optional<TSRError> TSRDropBoxSignAccount::parseResponse(const QString& text, const QByteArray& bytes)
{
    // A failure found by the base class is returned before the body is read as JSON.
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    try {
        const Json answer = Json::parse(text.toStdString());
        const Json& account = JsonRequire::object(answer, "account");
        const Json& quotas = JsonRequire::object(account, "quotas");
        // Each quota is an integer or null; an absent one reads as null.
        for (const char* key : {"templates_left", "templates_total", "documents_left", "api_signature_requests_left"})
            TallikRest::JsonRead::integer(quotas, key);
        // The quotas above and this id are read only as checks and their values are dropped; an
        // exception from one of them skips the storing below, so an earlier stored account stays
        // as it was.
        JsonRequire::text(account, "account_id");
        DBSAccount record{JsonRequire::text(account, "email_address")};
        Dropbox::DropBoxUtil::of(m_ctx).dbsAccount = record;
        setResult(record);
    } catch (const std::exception& e) {
        TKLLogger::errorLog(m_ctx, "[TSR] " + className() + ": no account in the answer: " + e.what());
    }
    return std::nullopt;
}

void TSRDropBoxSignAccount::handleFailed(const TSRError& error)
{
    // Cleared before the base class handles the failure, so code running from there already finds
    // no account.
    Dropbox::DropBoxUtil::of(m_ctx).dbsAccount.reset();
    TallikWsServerRequest::handleFailed(error);
}

TSRDropBoxSignAccessToken::TSRDropBoxSignAccessToken(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, "tallik/dropbox_sign/oauth2/token", TSRType::post)
{}

std::optional<TSRError> TSRDropBoxSignAccessToken::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    try {
        const Json answer = Json::parse(text.toStdString());
        DBSAccessToken record{JsonRequire::text(answer, "access_token")};
        // Must be read without an exception for the token to count, but the expiry is not kept in
        // the record.
        JsonRequire::integer(answer, "expires_at");
        Dropbox::DropBoxUtil::of(m_ctx).dbsAccessToken = record;
        setResult(record);
    } catch (const std::exception& e) {
        TKLLogger::errorLog(m_ctx, "[TSR] " + className() + ": no token in the answer: " + e.what());
    }
    return std::nullopt;
}

void TSRDropBoxSignAccessToken::handleFailed(const TSRError& error)
{
    Dropbox::DropBoxUtil::of(m_ctx).dbsAccessToken.reset();
    TallikWsServerRequest::handleFailed(error);
}

} // namespace TKL::DropboxSign
