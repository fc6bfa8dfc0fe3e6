/*
 * Declares requests that are used alike: construct one under a shared_ptr, start it, and read
 * result() once it has succeeded. The result is a std::any, so a reader must cast to exactly the
 * type noted above each class; it is empty while an exchange runs and after a failed parse.
 */
#pragma once
// The service's Stripe payout-account requests: the account's status, the set-up or dashboard
// address, the account's removal, and a money transfer's checkout address.
#include "TKL/Stripe/TSRStripeBankStatus.h"
#include "TKL/TallikWsServerRequest.h"

#include <optional>

namespace TKL::Stripe {

// result: TSRStripeBankStatus.
class TSRStripeGetBankStatus : public TallikWsServerRequest {
public:
    TSRStripeGetBankStatus(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl, int64_t subscriptionId);
    QString className() const override { return "TSRStripeGetBankStatus"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: the "url" text (required).
class TSRStripeGetAccountUrl : public TallikWsServerRequest {
public:
    TSRStripeGetAccountUrl(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRStripeGetAccountUrl"; }
    // The result is held as a QString, not as an optional, since a missing address fails the
    // request.
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// result: true.
class TSRStripeDeleteBank : public TallikWsServerRequest {
public:
    TSRStripeDeleteBank(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl);
    QString className() const override { return "TSRStripeDeleteBank"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

// The url is none when the answer has none, even though the request succeeded.
struct TSRStripeSendMoneyData {
    std::optional<QString> url;
};

// result: TSRStripeSendMoneyData.
class TSRStripeSendMoney : public TallikWsServerRequest {
public:
    // The amount is in cents, not dollars. The receiver is named by subscription id, the payer by
    // persona id.
    TSRStripeSendMoney(TKD::UiContext& ctx, TokenSource token, const QString& baseUrl, int64_t amountCents,
                       const QString& description, int64_t receiverSubscriptionId, uint64_t payerPersonaId);
    QString className() const override { return "TSRStripeSendMoney"; }
    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;
};

} // namespace TKL::Stripe
