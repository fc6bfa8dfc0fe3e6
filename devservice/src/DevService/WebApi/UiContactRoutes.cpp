// DevService::WebApi::UiRoutes: blocked contacts: service users by subscription, bare telephone
// numbers as users from 2^56 on.
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"

namespace DevService::WebApi {

// Builds the contact form of one blocked entry. An entry has either a phone or a subscription id;
// the other is empty or 0.
Json UiRoutes::blockedContact(const std::string& contactId, const std::string& phone, int64_t subscriptionId)
{
    Json numbers = Json::array();
    if (!phone.empty()) numbers.push_back({{"e164_phone_number", phone}, {"phone_number", phone}, {"type", "other"}});
    Json user = subscriptionId ? subscription(subscriptionId) : Json();
    // Null means a bare number, or a subscription that no longer exists. The replacement user has
    // the same keys that the code below reads, with the phone as its display name.
    if (user.is_null()) {
        user = {{"id", contactId}, {"avatar", {{"display_name", phone}}}, {"first_name", ""}, {"last_name", ""}};
    }
    // Trimming leaves an empty string when both names are empty, and the phone is then shown
    // instead.
    const std::string name = trimmed(textOf(user, "first_name") + " " + textOf(user, "last_name"));
    return {{"id", contactId},          {"avatar", user["avatar"]},    {"display_name", name.empty() ? phone : name},
            {"phone_numbers", numbers}, {"messengers", Json::array()}, {"favorite", false},
            {"subscription", user}};
}

// Sorting by rowid lists the contacts in the order they were blocked.
void UiRoutes::listBlocked(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    Json list = Json::array();
    for (const auto& r : m_module.m_server.store().query(
             "SELECT contact_id, phone, subscription_id FROM webapi_blocked WHERE owner = ? ORDER BY rowid", {*caller}))
        list.push_back(blockedContact(Store::text(r[0]), Store::text(r[1]), Store::integer(r[2])));
    reply(res, 200, {{"retcode", 0}, {"contacts", list}});
}

// Blocks either a service user or a telephone number for the caller. subscription_id wins when the
// body has both.
void UiRoutes::block(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    Store& st = m_module.m_server.store();
    std::string contactId, phone;
    int64_t subscriptionId = 0;
    if (body->contains("subscription_id")) {
        auto id = decimal(textOf(*body, "subscription_id"));
        // The range test comes first so that the casts after it keep the value. The caller's own
        // id and an id without a subscription are refused with the same reply as a malformed one.
        if (!id || *id > static_cast<uint64_t>(INT64_MAX) || static_cast<int64_t>(*id) == *caller ||
            st.query("SELECT 1 FROM webapi_subscriptions WHERE id = ?", {static_cast<int64_t>(*id)}).empty())
            return fail(res, 200, 1, "subscription not found");
        subscriptionId = static_cast<int64_t>(*id);
        contactId = std::to_string(subscriptionId);
    } else if (body->contains("phone_number")) {
        auto normal = normalPhone(textOf(*body, "phone_number"));
        if (!normal) return fail(res, 200, 6, "not a phone number");
        phone = *normal;
        // Sets bit 56 on the number's digits, which keeps these ids apart from ordinary
        // subscription ids. For digits 15551234567 the id is 72057594037927936 + 15551234567 =
        // 72057609589162503. Numbers of up to 15 digits stay below that bit, so here the OR equals
        // an addition.
        contactId = std::to_string(static_cast<int64_t>(*decimal(digitsOf(phone))) | kNumberUserIds);
    } else {
        return fail(res, 400, 6, "phone_number or subscription_id is needed", "invalid_request");
    }
    // Owner and contact id form the primary key, so blocking a contact again succeeds, adds no
    // second row and keeps its place in the list.
    st.exec("INSERT OR IGNORE INTO webapi_blocked(owner, contact_id, phone, subscription_id) VALUES(?, ?, ?, ?)",
            {*caller, contactId, phone, subscriptionId});
    reply(res, 200, {{"retcode", 0}});
}

// Only unblocks; new blocks go through block.
void UiRoutes::patchContact(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    auto blocked = body->find("blocked");
    // The type is tested before get<bool>, which throws on a value that is not a boolean.
    if (blocked == body->end() || !blocked->is_boolean() || blocked->get<bool>())
        return fail(res, 400, 6, "only \"blocked\": false is known", "invalid_request");
    // The path segment is matched as text against the id that listBlocked gave out. Unblocking
    // twice gives "contact not found" the second time.
    int changed = m_module.m_server.store().exec("DELETE FROM webapi_blocked WHERE owner = ? AND contact_id = ?",
                                                 {*caller, req.params.at(0)});
    if (!changed) return fail(res, 200, 1, "contact not found");
    reply(res, 200, {{"retcode", 0}});
}

} // namespace DevService::WebApi
