// Stripe side of DevService::WebApi::Module: the service brokers every payment, so these routes
// hand out checkout and account addresses on this host and keep each subscription's payout account
// in memory. Every call checks the bearer token.
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

namespace DevService::WebApi {

namespace {

// Reads subscription_id from the query string. A missing, empty, signed or non-digit value gives
// nullopt, which callers report as a missing id.
std::optional<int64_t> subscriptionParam(const HttpRequest& req)
{
    auto it = req.query.find("subscription_id");
    // At most 18 digits pass: the largest, 999999999999999999, still fits in int64_t, so
    // std::stoll below can't throw for range.
    if (it == req.query.end() || it->second.empty() || it->second.size() > 18) return std::nullopt;
    for (char c : it->second)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(it->second);
}

} // namespace

void Module::stripeReload(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    // Ids are compared as text, so the body must name the caller's own subscription in plain
    // decimal form.
    if (textOf(*body, "subscription_id") != std::to_string(caller->subscriptionId))
        return fail(res, 200, 1, "subscription not found");
    // A non-empty m_fraudDetected turns each reload into a refusal that carries its text, before
    // the checkout counter moves.
    if (!m_fraudDetected.empty()) {
        reply(res, 200,
              {{"retcode", 11},
               {"error", "forbidden"},
               {"error_description", {{"softphone_fraud_detected", Json::array({m_fraudDetected})}}}});
        return;
    }
    reply(res, 200,
          {{"retcode", 0}, {"url", m_server.baseUrl() + "/stripe/checkout/reload-" + std::to_string(++m_checkouts)}});
}

// Serves two kinds of payment. A body with message_id pays an invoice; otherwise the body gives
// the amount and the query string names the receiver. message_id wins when both are present.
void Module::stripeCheckout(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    const std::string base = m_server.baseUrl() + "/stripe/checkout/";
    if (body->contains("message_id")) {
        // An invoice sent in a chat.
        if (textOf(*body, "message_id").empty()) return fail(res, 200, 6, "message_id is missing");
        // Counts down replies that succeed but carry no url. Set to 2, the next two invoice
        // checkouts answer with retcode 0 alone and the third has its address again.
        if (m_checkoutsWithoutUrl > 0) {
            --m_checkoutsWithoutUrl;
            return reply(res, 200, {{"retcode", 0}});
        }
        reply(res, 200, {{"retcode", 0}, {"url", base + "invoice-" + textOf(*body, "message_id")}});
        return;
    }
    // Money to another user: its payout account must take charges.
    auto receiver = subscriptionParam(req);
    if (!receiver) return fail(res, 200, 6, "subscription_id is missing");
    auto amount = body->find("amount");
    // The type is tested before the value is read: 500 passes, while 0, -5, 12.5 and the text
    // "500" are refused.
    if (amount == body->end() || !amount->is_number_integer() || amount->get<int64_t>() <= 0)
        return fail(res, 200, 6, "amount is not a positive number of cents");
    auto account = m_stripeAccounts.find(*receiver);
    // An unknown account and one still onboarding get the same reply.
    if (account == m_stripeAccounts.end() || account->second.status != "charges_enabled")
        return fail(res, 200, 1, "the receiver takes no payments");
    // The counter is shared with stripeReload, so the numbers at the end of both kinds of address
    // come from one sequence.
    reply(res, 200,
          {{"retcode", 0},
           {"url", base + "transfer-" + std::to_string(++m_checkouts)},
           {"stripe_account", "acct_" + std::to_string(*receiver)},
           {"client_secret", nullptr}});
}

void Module::stripeAccountStatus(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = subscriptionParam(req);
    if (!id) return fail(res, 200, 6, "subscription_id is missing");
    auto account = m_stripeAccounts.find(*id);
    // Looks up with find and falls back to a default StripeAccount, so asking for a status never
    // creates an entry that stripeDeleteAccount would then find.
    const StripeAccount a = account == m_stripeAccounts.end() ? StripeAccount{} : account->second;
    reply(res, 200, {{"retcode", 0}, {"status", a.status}, {"active", a.active}});
}

void Module::stripeAccountLink(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    // The index operator creates the entry on the first call. Only not_connected moves to
    // onboarding, so asking for another link leaves a later status such as charges_enabled as it
    // is.
    StripeAccount& a = m_stripeAccounts[caller->subscriptionId];
    if (a.status == "not_connected") a.status = "onboarding";
    reply(res, 200,
          {{"retcode", 0}, {"url", m_server.baseUrl() + "/stripe/connect/" + std::to_string(caller->subscriptionId)}});
}

void Module::stripeDeleteAccount(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    // erase returns the number of entries removed, so a second delete fails. After a delete,
    // stripeAccountStatus reports the defaults again.
    if (m_stripeAccounts.erase(caller->subscriptionId) == 0) return fail(res, 200, 1, "no payout account");
    reply(res, 200, {{"retcode", 0}});
}

} // namespace DevService::WebApi
