// Account side of DevService::WebApi::Module: the subscription, its profile and phone number,
// widgets, device sessions and shared configurations. Every call checks the bearer token and
// touches only the caller's own subscription and widgets.
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"

namespace DevService::WebApi {

namespace {

std::optional<int64_t> idParam(const HttpRequest& req)
{
    auto v = req.params.empty() ? std::nullopt : decimal(req.params[0]);
    if (!v || *v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(*v);
}

// Messengers as stored: an array of {protocol, label, identifier} texts; nullopt when malformed.
std::optional<Json> messengers(const Json& in)
{
    if (!in.is_array()) return std::nullopt;
    Json out = Json::array();
    for (const auto& m : in) {
        if (!m.is_object()) return std::nullopt;
        out.push_back({{"protocol", textOf(m, "protocol")},
                       {"label", textOf(m, "label")},
                       {"identifier", textOf(m, "identifier")}});
    }
    return out;
}

} // namespace

void Module::getSubscription(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    res.json(200, "{\"retcode\":0,\"subscription\":" + subscriptionJson(caller->subscriptionId) + "}");
}

void Module::patchSubscription(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = idParam(req);
    if (!id || !owns(*caller, *id)) return fail(res, 200, 1, "subscription not found");
    auto body = bodyObject(req, res);
    if (!body) return;
    Store& st = m_server.store();
    // The main subscription's names and picture are the chat user's too.
    const bool renamed = *id == caller->subscriptionId &&
                         (body->contains("first_name") || body->contains("last_name") || body->contains("avatar_url"));
    for (const char* key : {"country_id", "first_name", "last_name", "email", "bio", "avatar_url"}) {
        auto it = body->find(key);
        if (it == body->end()) continue;
        if (!it->is_string()) return fail(res, 400, 400, std::string(key) + " is not a text", "invalid_request");
        // The column name comes from the fixed list above, never from the request.
        st.exec(std::string("UPDATE webapi_subscriptions SET ") + key + " = ? WHERE id = ?",
                {it->get<std::string>(), *id});
    }
    if (auto it = body->find("messengers"); it != body->end()) {
        auto m = messengers(*it);
        if (!m) return fail(res, 400, 400, "messengers is not a list of objects", "invalid_request");
        st.exec("UPDATE webapi_subscriptions SET messengers = ? WHERE id = ?", {m->dump(), *id});
    }
    if (auto c = body->find("customizations"); c != body->end() && c->is_object() && c->contains("deny_search_by_name"))
        st.exec("UPDATE webapi_subscriptions SET deny_search = ? WHERE id = ?",
                {int64_t(textOf(*c, "deny_search_by_name") == "on" ? 1 : 0), *id});
    if (renamed && m_accountRename) m_accountRename(*id);
    reply(res, 200, {{"retcode", 0}, {"subscription", m_ui->subscription(*id)}});
}

void Module::onAccountRename(std::function<void(int64_t subscriptionId)> hook)
{
    m_server.call([&] { m_accountRename = std::move(hook); });
}

void Module::phoneNumber(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    auto phone = normalPhone(textOf(*body, "phone_number"));
    auto ts = decimal(textOf(*body, "timestamp"));
    if (!phone || !ts || !checkSignupToken(*phone, textOf(*body, "signature"), *ts))
        return fail(res, 200, 1, "invalid phone number token");
    auto other = subscriptionByPhone(*phone);
    if (other && *other != caller->subscriptionId) return fail(res, 200, 4, "the number belongs to another account");
    m_server.store().exec("UPDATE webapi_subscriptions SET phone = ? WHERE id = ?", {*phone, caller->subscriptionId});
    Tokens tk = rotate(caller->sessionId, caller->subscriptionId);
    res.json(200, loginJson(tk, true));
}

void Module::listWidgets(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    std::string out = "{\"retcode\":0,\"widgets\":[";
    bool first = true;
    for (const auto& r : m_server.store().query("SELECT id FROM webapi_subscriptions WHERE owner = ? ORDER BY id",
                                                {caller->subscriptionId})) {
        out += (first ? "" : ",") + widgetJson(Store::integer(r[0]));
        first = false;
    }
    res.json(200, out + "]}");
}

void Module::getWidget(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = idParam(req);
    if (!id || *id == caller->subscriptionId || !owns(*caller, *id)) return fail(res, 200, 1, "subscription not found");
    res.json(200, "{\"retcode\":0,\"widget\":" + widgetJson(*id) + "}");
}

void Module::createWidget(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    std::string tmplText = textOf(*body, "configuration_template_id");
    bool negative = !tmplText.empty() && tmplText[0] == '-';
    auto tmpl = decimal(negative ? tmplText.substr(1) : tmplText);
    if (!tmpl || *tmpl > 0x7fffffff) return fail(res, 200, 1, "bad configuration_template_id");
    // Template 1 makes a persona, every other template a call flow.
    std::string category = !negative && *tmpl == 1 ? "persona" : "flow";
    std::string name = textOf(*body, "name");
    auto blank = name.find(' ');
    std::string first = name.substr(0, blank), last = blank == std::string::npos ? "" : name.substr(blank + 1);
    Json msg = Json::array();
    if (auto it = body->find("messengers"); it != body->end()) {
        auto m = messengers(*it);
        if (!m) return fail(res, 400, 400, "messengers is not a list of objects", "invalid_request");
        msg = *m;
    }
    Json cfg{{"template_id", negative ? -static_cast<int64_t>(*tmpl) : static_cast<int64_t>(*tmpl)}};
    // A call flow starts with an empty main menu.
    if (category == "flow")
        cfg["ivrs"] = {{"main",
                        {{"display_name", "Main menu"},
                         {"prompts", {{"menu", {{"prefer", "text_auto"}, {"text_auto", ""}, {"text", ""}}}}},
                         {"extensions", Json::object()}}}};
    Store& st = m_server.store();
    st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, last_name, bio, avatar_url, deny_search, "
            "messengers, configuration, created) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {caller->subscriptionId, category, first, last, textOf(*body, "bio"), textOf(*body, "avatar_url"),
             int64_t(textOf(*body, "deny_search_by_name") == "on" ? 1 : 0), msg.dump(), cfg.dump(),
             static_cast<int64_t>(now())});
    res.json(200, "{\"retcode\":0,\"widget\":" + widgetJson(st.lastInsertId()) + "}");
}

void Module::putWidget(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = idParam(req);
    if (!id || *id == caller->subscriptionId || !owns(*caller, *id)) return fail(res, 200, 1, "subscription not found");
    if (takeWidgetPutRefusal()) return fail(res, 200, 6, "the configuration was refused");
    auto body = bodyObject(req, res);
    if (!body) return;
    auto it = body->find("configuration");
    if (it == body->end() || !it->is_object())
        return fail(res, 400, 400, "configuration is not an object", "invalid_request");
    if (!req.json) {
        m_server.store().exec("UPDATE webapi_subscriptions SET configuration = ? WHERE id = ?", {it->dump(), *id});
        return reply(res, 200, {{"retcode", 0}});
    }
    // A large configuration (parsed aside) is written out as text aside too.
    res.later = [this, body, widget = *id](Answer answer) {
        m_server.work([this, body, widget, answer] {
            auto text = std::make_shared<std::string>(body->at("configuration").dump());
            m_server.post([this, text, widget, answer] {
                m_server.store().exec("UPDATE webapi_subscriptions SET configuration = ? WHERE id = ?",
                                      {*text, widget});
                HttpResponse r;
                reply(r, 200, {{"retcode", 0}});
                answer(r);
                m_server.work([done = text] {});
            });
        });
    };
}

void Module::deleteWidget(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = idParam(req);
    if (!id) return fail(res, 200, 1, "subscription not found");
    // The account's own subscription is no widget: the call succeeds and deletes nothing.
    if (*id == caller->subscriptionId) return reply(res, 200, {{"retcode", 0}});
    if (!owns(*caller, *id)) return fail(res, 200, 1, "subscription not found");
    m_server.store().exec("DELETE FROM webapi_subscriptions WHERE id = ? AND owner = ?", {*id, caller->subscriptionId});
    reply(res, 200, {{"retcode", 0}});
}

void Module::listSessions(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    Json list = Json::array();
    for (const auto& r : m_server.store().query(
             "SELECT id, device_id, device_name, last_access FROM webapi_sessions WHERE subscription_id = ? AND "
             "state = 'active' ORDER BY id",
             {caller->subscriptionId})) {
        list.push_back({{"id", Store::integer(r[0])},
                        {"city", ""},
                        {"country", ""},
                        {"device_id", Store::text(r[1])},
                        {"device_name", Store::text(r[2])},
                        {"ip", "127.0.0.1"},
                        {"last_access", Store::integer(r[3])},
                        {"state", Store::integer(r[0]) == caller->sessionId ? "current" : "active"}});
    }
    reply(res, 200, {{"retcode", 0}, {"sessions", list}});
}

void Module::deleteSession(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto id = idParam(req);
    int changed = id ? m_server.store().exec(
                           "UPDATE webapi_sessions SET state = 'revoked', access_hash = NULL, refresh_hash = NULL, "
                           "ws_hash = NULL WHERE id = ? AND subscription_id = ? AND state = 'active'",
                           {*id, caller->subscriptionId})
                     : 0;
    if (!changed) return fail(res, 200, 1, "session not found");
    reply(res, 200, {{"retcode", 0}});
}

void Module::sharedConfig(const HttpRequest& req, HttpResponse& res)
{
    if (m_configFailures > 0) {
        --m_configFailures;
        return fail(res, m_configStatus, m_configStatus, "shared configuration refused");
    }
    if (m_configMalformed > 0) {
        --m_configMalformed;
        return res.json(200, "{\"retcode\":0,\"shared_config\":{\"phone_action\":");
    }
    auto rows = m_server.store().query("SELECT json FROM webapi_shared_configs WHERE id = ?", {req.params.at(0)});
    if (rows.empty()) return fail(res, 404, 1, "shared configuration not found");
    Json cfg = Json::parse(Store::text(rows[0][0]), nullptr, false);
    reply(res, 200, {{"retcode", 0}, {"shared_config", cfg.is_object() ? cfg : Json::object()}});
}

} // namespace DevService::WebApi
