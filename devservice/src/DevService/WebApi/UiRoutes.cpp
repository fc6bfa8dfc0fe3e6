// DevService::WebApi::UiRoutes: the record of requests, the knobs, the shared checks, stored-file
// deletion and profile content.
#include "DevService/WebApi/UiRoutes.h"
#include "DevService/JsonDepth.h"

#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/QrImage.h"

namespace DevService::WebApi {

namespace {

// Safe to run on an existing store, as each table is created only when absent. AUTOINCREMENT keeps
// a deleted verification's id from being given out again. In webapi_blocked a bare number has
// subscription_id 0 and a service user has an empty phone.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_verifications(
  id INTEGER PRIMARY KEY AUTOINCREMENT, subscription_id INTEGER NOT NULL, source TEXT NOT NULL,
  status TEXT NOT NULL, first_name TEXT NOT NULL, last_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_widget_acl(widget_id INTEGER PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_profile_content(subscription_id INTEGER PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_blocked(
  owner INTEGER NOT NULL, contact_id TEXT NOT NULL, phone TEXT NOT NULL, subscription_id INTEGER NOT NULL,
  PRIMARY KEY(owner, contact_id));
)SQL";

using Ordered = nlohmann::ordered_json;

} // namespace

// Runs the schema at once, so the module's server and its store must be usable before this object
// is built.
UiRoutes::UiRoutes(Module& module) : m_module(module)
{
    m_module.m_server.store().execScript(kSchema);
}

// Registers the handlers. They hold a pointer to this object, so it must live as long as the
// routes can be called.
void UiRoutes::install()
{
    // Turns a member function into a plain handler, so that the table below needs only names.
    auto bind = [this](void (UiRoutes::*fn)(const HttpRequest&, HttpResponse&)) {
        return [this, fn](const HttpRequest& q, HttpResponse& r) { (this->*fn)(q, r); };
    };
    auto api = [this](const char* method, const std::string& path, Handler h) {
        m_module.apiRoute(method, path, std::move(h));
    };
    api("GET", "/verifications", bind(&UiRoutes::listVerifications));
    // Doesn't clash with the wildcard route below, which is for DELETE only.
    api("GET", "/verifications/check_name", bind(&UiRoutes::checkName));
    api("DELETE", "/verifications/*", bind(&UiRoutes::deleteVerification));
    api("POST", "/tallik/stripe/verification_session", bind(&UiRoutes::startIdentityCheck));
    api("DELETE", "/tallik/stripe/verification_session", bind(&UiRoutes::resetIdentityCheck));
    api("GET", "/tallik/widgets/*/acl_configuration", bind(&UiRoutes::getAcl));
    api("PATCH", "/tallik/widgets/*/acl_configuration", bind(&UiRoutes::patchAcl));
    api("GET", "/tallik/subscriptions/*", bind(&UiRoutes::getSubscription));
    api("POST", "/tallik/captcha_sessions", bind(&UiRoutes::startCaptcha));
    api("GET", "/tallik/captcha_sessions/*", bind(&UiRoutes::pollCaptcha));
    api("DELETE", "/storage/files/*", bind(&UiRoutes::deleteFile));
    api("GET", "/subscriptions/*/external_configurations/user_generated_content", bind(&UiRoutes::getContent));
    api("PUT", "/subscriptions/*/external_configurations/user_generated_content", bind(&UiRoutes::putContent));
    api("GET", "/contacts/blocked", bind(&UiRoutes::listBlocked));
    api("POST", "/contacts/blocked", bind(&UiRoutes::block));
    api("PATCH", "/contacts/*", bind(&UiRoutes::patchContact));
    // Registered through guarded rather than apiRoute, as are the link page and its icon below.
    // None of the three handlers checks a bearer token.
    m_module.guarded("GET", "/captcha/*", bind(&UiRoutes::captchaPage));
    // A web page whose site icon a profile card's link shows as its preview, and that icon.
    m_module.guarded("GET", kLinkPage, [](const HttpRequest&, HttpResponse& res) {
        res.contentType = "text/html; charset=utf-8";
        res.body = std::string("<!DOCTYPE html><html><head><title>Plumbing</title><link rel=\"icon\" href=\"") +
                   kLinkIcon + "\"></head><body><p>Plumber in town</p></body></html>";
    });
    m_module.guarded("GET", kLinkIcon, [](const HttpRequest&, HttpResponse& res) {
        res.contentType = "image/png";
        res.body = qrPng("tallik", 2);
    });
}

// Keeps the first kMaxRecorded requests and drops later ones, so after 10000 a test no longer sees
// new requests. Bodies are cut to 65536 bytes.
void UiRoutes::observe(const HttpRequest& req)
{
    if (m_recorded.size() >= kMaxRecorded) return;
    m_recorded.push_back({req.method, req.target, req.headers, req.body.substr(0, kMaxRecordedBody)});
}

// Copies the record on the I/O thread, where observe appends to it, so the caller gets a snapshot
// that later requests don't change.
std::vector<UiRoutes::Recorded> UiRoutes::requests() const
{
    return m_module.m_server.call([&] { return m_recorded; });
}

// Adds an entry as if a check had finished. The status is stored as given; only "verified" counts
// for checkName.
int64_t UiRoutes::addVerification(int64_t subscriptionId, const std::string& source, const std::string& status,
                                  const std::string& firstName, const std::string& lastName)
{
    return m_module.m_server.call([&] {
        Store& st = m_module.m_server.store();
        st.exec("INSERT INTO webapi_verifications(subscription_id, source, status, first_name, last_name) "
                "VALUES(?, ?, ?, ?, ?)",
                {subscriptionId, source, status, firstName, lastName});
        // Read inside the same hop as the insert, so no handler on the I/O thread can insert
        // another row in between.
        return st.lastInsertId();
    });
}

// Adds a subscription of category persona that belongs to ownerId, with an empty JSON object as
// its configuration, and returns its id.
int64_t UiRoutes::createPersona(int64_t ownerId, const std::string& firstName)
{
    return m_module.m_server.call([&] {
        Store& st = m_module.m_server.store();
        st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, configuration, created) "
                "VALUES(?, 'persona', ?, '{}', ?)",
                {ownerId, firstName, static_cast<int64_t>(m_module.now())});
        return st.lastInsertId();
    });
}

// Replaces the whole document. Parsing and dumping drops spacing but keeps the key order: {"b": 1,
// "a": 2} is stored as {"b":1,"a":2}. Text that is not JSON makes the parser throw before anything
// is written.
void UiRoutes::setProfileContent(int64_t subscriptionId, const std::string& json)
{
    m_module.m_server.call([&] {
        m_module.m_server.store().exec(
            "INSERT OR REPLACE INTO webapi_profile_content(subscription_id, json) VALUES(?, ?)",
            {subscriptionId, Ordered::parse(json).dump()});
    });
}

std::optional<std::string> UiRoutes::profileContent(int64_t subscriptionId) const
{
    // The return type is spelled out because the lambda returns both nullopt and a string, which
    // can't be deduced as one type.
    return m_module.m_server.call([&]() -> std::optional<std::string> {
        auto rows = m_module.m_server.store().query("SELECT json FROM webapi_profile_content WHERE subscription_id = ?",
                                                    {subscriptionId});
        if (rows.empty()) return std::nullopt;
        return Store::text(rows[0][0]);
    });
}

// Applies to sessions started afterwards; running ones keep the count they began with.
void UiRoutes::setCaptchaPolls(uint32_t polls)
{
    m_module.m_server.call([&] { m_captchaPolls = polls; });
}

// Solves a session without waiting for its polls, so the next poll returns the answer. An unknown
// id is ignored.
void UiRoutes::solveCaptcha(const std::string& sessionId)
{
    m_module.m_server.call([&] {
        if (auto it = m_captchas.find(sessionId); it != m_captchas.end()) it->second.solved = true;
    });
}

// Removes the answer along with the session, so takeCaptchaAnswer no longer accepts it even if it
// was solved and unused.
void UiRoutes::cancelCaptcha(const std::string& sessionId)
{
    m_module.m_server.call([&] { m_captchas.erase(sessionId); });
}

// Reduces the module's check to the subscription id. On nullopt the handler must return at once,
// as the response already holds the failure.
std::optional<int64_t> UiRoutes::bearer(const HttpRequest& req, HttpResponse& res)
{
    auto caller = m_module.checkBearer(req, res);
    if (!caller) return std::nullopt;
    return caller->subscriptionId;
}

namespace {

// Takes the id from the first wildcard segment of the path. Values above INT64_MAX are refused,
// because the cast would make them negative.
std::optional<int64_t> idOf(const HttpRequest& req)
{
    auto v = req.params.empty() ? std::nullopt : decimal(req.params[0]);
    if (!v || *v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(*v);
}

} // namespace

std::optional<int64_t> UiRoutes::ownedWidget(int64_t caller, const HttpRequest& req, HttpResponse& res)
{
    auto id = idOf(req);
    // A malformed id, the account itself and a widget of someone else all get the same reply.
    if (!id || *id == caller || !m_module.owns({0, caller}, *id)) {
        fail(res, 200, 1, "widget not found");
        return std::nullopt;
    }
    return id;
}

// Unlike ownedWidget, this has no special case for the caller's own id and leaves the decision to
// Module::owns.
std::optional<int64_t> UiRoutes::ownedSubscription(int64_t caller, const HttpRequest& req, HttpResponse& res)
{
    auto id = idOf(req);
    if (!id || !m_module.owns({0, caller}, *id)) {
        fail(res, 200, 1, "subscription not found");
        return std::nullopt;
    }
    return id;
}

std::string UiRoutes::trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    // Without this, text of white space alone would reach substr with npos as its start, which
    // throws.
    if (a == std::string::npos) return {};
    // For "  Ann " the first kept position is 2 and the last is 4, so 4 - 2 + 1 = 3 characters
    // remain.
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string UiRoutes::baseUrl() const
{
    return m_module.m_server.baseUrl();
}

Json UiRoutes::subscription(int64_t id)
{
    Json s = Json::parse(m_module.subscriptionJson(id));
    // The module's JSON has no "id" when there is no such subscription. The null returned here is
    // what blockedContact tests for.
    if (!s.contains("id")) return Json();
    const std::string name = textOf(s, "first_name") + " " + textOf(s, "last_name");
    // Replaces the id with its text form, the form clients send back in paths and bodies.
    s["id"] = std::to_string(id);
    s["service_name"] = "tallik";
    s["avatar"] = {{"display_name", name}, {"url", textOf(s, "avatar_url")}};
    return s;
}

void UiRoutes::deleteFile(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    // Matching the owner in the statement makes another user's file look the same as one that
    // doesn't exist.
    int changed = m_module.m_server.store().exec("DELETE FROM webapi_files WHERE id = ? AND subscription_id = ?",
                                                 {req.params.at(0), *caller});
    if (!changed) return fail(res, 404, 1, "file not found");
    reply(res, 200, {{"retcode", 0}});
}

namespace {

// {"retcode": 0, "external_configuration": {"configuration": …}} with the stored key order.
std::string contentReply(const std::optional<std::string>& stored)
{
    // With nothing stored, external_configuration stays an empty object without a "configuration"
    // key, which tells it apart from a stored empty configuration.
    Ordered external = Ordered::object();
    if (stored) external["configuration"] = Ordered::parse(*stored);
    return Ordered{{"retcode", 0}, {"external_configuration", external}}.dump();
}

} // namespace

void UiRoutes::getContent(const HttpRequest& req, HttpResponse& res)
{
    // Anyone signed in reads a user's cards (they show on that user's contact card).
    auto caller = bearer(req, res);
    if (!caller) return;
    auto id = idOf(req);
    // An unknown user is a failure, while a known user without content gets a successful reply
    // with nothing in it.
    if (!id || m_module.m_server.store().query("SELECT 1 FROM webapi_subscriptions WHERE id = ?", {*id}).empty())
        return fail(res, 200, 1, "subscription not found");
    auto rows =
        m_module.m_server.store().query("SELECT json FROM webapi_profile_content WHERE subscription_id = ?", {*id});
    // Sent as finished text, because contentReply has already fixed the key order.
    res.json(200, contentReply(rows.empty() ? std::nullopt : std::optional(Store::text(rows[0][0]))));
}

// Replaces a subscription's whole profile content; nothing is merged with the earlier document.
// The subscription must belong to the caller and also be the persona named by the request.
void UiRoutes::putContent(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto id = ownedSubscription(*caller, req, res);
    if (!id) return;
    // Only the cards of the persona the request acts for ("X-Persona-Id", else the account).
    const std::string persona = req.header("x-persona-id");
    // For caller 7 without the header the path must name 7; with the header set to 9 it must name
    // 9. A header that is not a number becomes 0, which matches no id above 0.
    if (*id != (persona.empty() ? *caller : static_cast<int64_t>(decimal(persona).value_or(0))))
        return fail(res, 403, 11, "the cards belong to another persona", "forbidden");
    // Parsed here, keys in their order, so that the content reads back as it was sent.
    Ordered body = parseClientJson<Ordered>(req.body);
    // The order matters: indexing a value that is not an object would throw, so the outer type and
    // the key are tested first.
    if (!body.is_object() || !body.contains("configuration") || !body["configuration"].is_object())
        return fail(res, 400, 6, "configuration is not an object", "invalid_request");
    // Only the inner object is stored. contentReply puts the wrapper back, here and in getContent,
    // so both replies have the same form.
    const std::string stored = body["configuration"].dump();
    m_module.m_server.store().exec("INSERT OR REPLACE INTO webapi_profile_content(subscription_id, json) VALUES(?, ?)",
                                   {*id, stored});
    res.json(200, contentReply(stored));
}

} // namespace DevService::WebApi
