/*
 * Builds the payout-account requests and turns their answers into typed results. Each constructor
 * fixes the path, method and body; each parseResponse() first lets TallikWsServerRequest judge the
 * answer and passes its failure on, so a result is set only for an accepted one. JSON that can't
 * be read throws out of parseResponse(), and TallikServerRequest reports that as a failure with
 * the text "Unexpected server response".
 */
#include "TKL/Stripe/TSRStripeRequests.h"

namespace TKL::Stripe {

using TallikRest::Json;
namespace JsonRead = TallikRest::JsonRead;

namespace {

// The amount stays an integer number of cents: 500 is sent as 500, not as 5.00.
QByteArray amountBody(int64_t amountCents, const QString& description)
{
    Json body = Json::object();
    body["amount"] = amountCents;
    body["description"] = description.toStdString();
    return QByteArray::fromStdString(body.dump());
}

} // namespace

TSRStripeGetBankStatus::TSRStripeGetBankStatus(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl,
                                               int64_t subscriptionId)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl,
                            QString("tallik/stripe/connect/account_status?subscription_id=%1").arg(subscriptionId),
                            TSRType::get)
{}

std::optional<TSRError> TSRStripeGetBankStatus::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    // A missing or null field keeps its default, so an empty object reads as not connected and
    // inactive.
    setResult(TSRStripeBankStatus::fromJson(Json::parse(text.toStdString())));
    return std::nullopt;
}

TSRStripeGetAccountUrl::TSRStripeGetAccountUrl(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, "tallik/stripe/connect/account_link", TSRType::post)
{}

std::optional<TSRError> TSRStripeGetAccountUrl::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    const std::optional<QString> url = JsonRead::text(Json::parse(text.toStdString()), "url");
    // Without an address the answer is of no use, so a missing or null url fails the request
    // through this throw.
    if (!url) throw TallikRest::JsonTypeError("\"url\" is missing");
    setResult(*url);
    return std::nullopt;
}

TSRStripeDeleteBank::TSRStripeDeleteBank(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl, "tallik/stripe/connect/account", TSRType::delete_)
{}

std::optional<TSRError> TSRStripeDeleteBank::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    // The body isn't read: getting past the base check is the whole answer.
    setResult(true);
    return std::nullopt;
}

// The receiver goes into the query and the payer into a header; both are plain integers, so
// swapped arguments would still compile.
TSRStripeSendMoney::TSRStripeSendMoney(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl,
                                       int64_t amountCents, const QString& description, int64_t receiverSubscriptionId,
                                       uint64_t payerPersonaId)
    : TallikWsServerRequest(ctx, std::move(token), baseUrl,
                            QString("tallik/stripe/connect/checkout?subscription_id=%1").arg(receiverSubscriptionId),
                            TSRType::post, amountBody(amountCents, description),
                            Headers{{"Content-Type", "application/json"},
                                    {"X-Persona-Id", QString::number(payerPersonaId)}})
{}

std::optional<TSRError> TSRStripeSendMoney::parseResponse(const QString& text, const QByteArray& bytes)
{
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    const Json answer = Json::parse(text.toStdString());
    TSRStripeSendMoneyData data;
    // Unlike in TSRStripeGetAccountUrl, a missing url is still a success, so the reader of the
    // result must check for it.
    data.url = JsonRead::text(answer, "url");
    // These two are read only for their type check: a value that is neither text nor null throws
    // and fails the request, and the values themselves are dropped.
    JsonRead::text(answer, "stripe_account");
    JsonRead::text(answer, "client_secret");
    setResult(data);
    return std::nullopt;
}

} // namespace TKL::Stripe
