/*
 * Runs the two checkout requests and completes with a value even when they fail. A refill keeps
 * one detail of a server error, the fraud status, while an invoice reduces each failure to no
 * address.
 */
#include "TallikRest/Stripe/StripeApi.h"

#include "TKD/UiContext.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/ServerApiException.h"
#include "TallikRest/Stripe/ServerRequestStripePayInvoice.h"
#include "TallikRest/Stripe/ServerRequestStripeRefill.h"

namespace TallikRest::Stripe {

StripeApi& StripeApi::shared(TKD::UiContext& ctx)
{
    return RestApi::get(ctx).stripe;
}

// Accepts the status as a text or as an array whose first element is a text: {"error_description":
// {"softphone_fraud_detected": ["x"]}} gives "x". An empty array, another type or a missing member
// gives nothing.
std::optional<QString> StripeApi::fraudStatusOf(const Json& response)
{
    if (!response.is_object()) return std::nullopt;
    auto d = response.find("error_description");
    if (d == response.end() || !d->is_object()) return std::nullopt;
    auto f = d->find("softphone_fraud_detected");
    if (f == d->end()) return std::nullopt;
    const Json* v = &*f;
    if (v->is_array()) {
        if (v->empty()) return std::nullopt;
        v = &v->front();
    }
    if (!v->is_string()) return std::nullopt;
    return QString::fromStdString(v->get<std::string>());
}

Completion<StripeRefillResult>::Ptr StripeApi::refillWithStripe(const AccessToken& token, const QString& subscriptionId)
{
    auto out = Completion<StripeRefillResult>::make();
    auto request = ServerRequestStripeRefill::createRequest(m_ctx, token, subscriptionId);
    // Capturing request keeps it alive until its answer arrives, since no one else holds it after
    // this method returns.
    request->run()->then([out, request](const std::optional<QString>* url, std::exception_ptr error) {
        if (url) return out->complete(StripeRefillResult{*url, std::nullopt});
        StripeRefillResult r;
        try {
            std::rethrow_exception(error);
        } catch (const ServerApiServerException& e) {
            r.fraudDetectedStatus = fraudStatusOf(e.response());
        } catch (...) {}
        out->complete(std::move(r));
    });
    return out;
}

Completion<std::optional<QString>>::Ptr StripeApi::getInvoicePaymentUrl(const AccessToken& token,
                                                                        const QString& messageId)
{
    auto out = Completion<std::optional<QString>>::make();
    auto request = ServerRequestStripePayInvoice::createRequest(m_ctx, token, messageId);
    request->run()->then([out, request](const std::optional<QString>* url, std::exception_ptr) {
        // A null url means failure, and it ends as the same empty value as a success without an
        // address.
        out->complete(url ? *url : std::nullopt);
    });
    return out;
}

} // namespace TallikRest::Stripe
