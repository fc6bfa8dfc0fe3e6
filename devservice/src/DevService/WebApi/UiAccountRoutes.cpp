// DevService::WebApi::UiRoutes: identity verifications, the name check, the identity-check
// session, a widget's voicemail settings, one subscription and captcha sessions.
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/UiRoutes.h"

#include <array>

namespace DevService::WebApi {

namespace {

// The values patchAcl accepts for voicemail_prompt_type.
constexpr std::array<const char*, 4> kPromptTypes = {"text_auto", "text", "url", "url_record"};
// The text keys patchAcl copies from a request. voicemail_prompt_text_auto is not among them
// because aclOf computes it, so a value sent for it is ignored.
constexpr std::array<const char*, 4> kPromptTexts = {"voicemail_prompt_text", "voicemail_prompt_url",
                                                     "voicemail_prompt_url_record", "voicemail_prompt_type"};

} // namespace

// Lists the caller's own verifications in the order they were added, since ids only grow. With
// none, the reply holds an empty array and still succeeds.
void UiRoutes::listVerifications(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    Json list = Json::array();
    for (const auto& r : m_module.m_server.store().query(
             "SELECT id, source, status, first_name, last_name FROM webapi_verifications WHERE subscription_id = ? "
             "ORDER BY id",
             {*caller})) {
        list.push_back(
            {{"id", Store::integer(r[0])},
             {"source", Store::text(r[1])},
             {"document",
              {{"status", Store::text(r[2])}, {"first_name", Store::text(r[3])}, {"last_name", Store::text(r[4])}}}});
    }
    reply(res, 200, {{"retcode", 0}, {"verifications", list}});
}

void UiRoutes::deleteVerification(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto id = req.params.empty() ? std::nullopt : decimal(req.params[0]);
    // The id is checked against INT64_MAX before the cast, as a larger one would turn negative.
    // The statement also matches the owner, so another user's verification gets the same "not
    // found" as an unknown or malformed id.
    int changed =
        id && *id <= static_cast<uint64_t>(INT64_MAX)
            ? m_module.m_server.store().exec("DELETE FROM webapi_verifications WHERE id = ? AND subscription_id = ?",
                                             {static_cast<int64_t>(*id), *caller})
            : 0;
    if (!changed) return fail(res, 200, 1, "verification not found");
    reply(res, 200, {{"retcode", 0}});
}

// Compares the given name with the first and last name of each of the caller's verified entries.
// The match is exact, including case, apart from white space at the ends.
void UiRoutes::checkName(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto q = req.query.find("name");
    // A missing parameter becomes an empty name, which the loop below never accepts, even if a
    // stored entry has two empty names.
    const std::string name = trimmed(q == req.query.end() ? std::string() : q->second);
    bool verified = false;
    // SQLite never treats a BLOB as equal to a TEXT, so the cast lets the comparison work
    // whichever way the status was bound. Each joined name is trimmed too: "Ann" with an empty
    // last name becomes "Ann " and then matches "Ann".
    for (const auto& r : m_module.m_server.store().query(
             "SELECT first_name, last_name FROM webapi_verifications WHERE subscription_id = ? AND "
             "CAST(status AS TEXT) = 'verified'",
             {*caller}))
        verified = verified || (!name.empty() && trimmed(Store::text(r[0]) + " " + Store::text(r[1])) == name);
    reply(res, 200, {{"retcode", 0}, {"result", verified ? "verified" : "unverified"}});
}

// Only makes up an address with a random end; no session is stored. Entries that checkName can
// find come from addVerification.
void UiRoutes::startIdentityCheck(const HttpRequest& req, HttpResponse& res)
{
    if (!bearer(req, res)) return;
    reply(res, 200, {{"retcode", 0}, {"verification_session_url", baseUrl() + "/identity/check/" + randomHex(12)}});
}

// startIdentityCheck keeps no state, so there is nothing to undo and any signed-in caller gets
// success.
void UiRoutes::resetIdentityCheck(const HttpRequest& req, HttpResponse& res)
{
    if (!bearer(req, res)) return;
    reply(res, 200, {{"retcode", 0}});
}

// Builds a widget's voicemail settings from the stored row, or from defaults when it has none, and
// adds the automatic greeting computed from the widget's current first name. Both getAcl and
// patchAcl reply with this form.
Json UiRoutes::aclOf(int64_t widgetId)
{
    Store& st = m_module.m_server.store();
    auto rows = st.query("SELECT json FROM webapi_widget_acl WHERE widget_id = ?", {widgetId});
    // With these arguments the parser returns a discarded value instead of throwing on bad text.
    // The next check turns that, and any JSON that is not an object, into an empty object.
    Json acl = rows.empty() ? Json{{"voicemail_enabled", false}, {"voicemail_prompt_type", "text_auto"}}
                            : Json::parse(Store::text(rows[0][0]), nullptr, false);
    if (!acl.is_object()) acl = Json::object();
    auto name = st.query("SELECT first_name FROM webapi_subscriptions WHERE id = ?", {widgetId});
    // Set on each read, so a renamed widget gets a new greeting without its row being touched.
    acl["voicemail_prompt_text_auto"] = "You have reached " + (name.empty() ? std::string() : Store::text(name[0][0])) +
                                        ". Please leave a message after the tone.";
    return acl;
}

void UiRoutes::getAcl(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto widget = ownedWidget(*caller, req, res);
    if (!widget) return;
    reply(res, 200, {{"retcode", 0}, {"acl_configuration", aclOf(*widget)}});
}

// A partial update: keys present in the body are laid over the current settings and the rest stay.
// The row is written only after all checks pass, so a refused request changes nothing.
void UiRoutes::patchAcl(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto widget = ownedWidget(*caller, req, res);
    if (!widget) return;
    auto body = bodyObject(req, res);
    if (!body) return;
    Json acl = aclOf(*widget);
    // The greeting is derived by aclOf, so it is kept out of the stored row.
    acl.erase("voicemail_prompt_text_auto");
    if (auto it = body->find("voicemail_enabled"); it != body->end()) {
        if (!it->is_boolean()) return fail(res, 400, 6, "voicemail_enabled is not a truth value", "invalid_request");
        acl["voicemail_enabled"] = *it;
    }
    for (const char* key : kPromptTexts) {
        auto it = body->find(key);
        if (it == body->end()) continue;
        if (!it->is_string()) return fail(res, 400, 6, std::string(key) + " is not a text", "invalid_request");
        acl[key] = *it;
    }
    // Tests the merged settings, not the body. A request that changes only voicemail_enabled
    // passes on the type already there, while an empty object from aclOf needs the body to supply
    // a type.
    bool known = false;
    for (const char* t : kPromptTypes) known = known || textOf(acl, "voicemail_prompt_type") == t;
    if (!known) return fail(res, 200, 6, "unknown voicemail_prompt_type");
    m_module.m_server.store().exec("INSERT OR REPLACE INTO webapi_widget_acl(widget_id, json) VALUES(?, ?)",
                                   {*widget, acl.dump()});
    // Reads the row back through aclOf so that the reply has the greeting again.
    reply(res, 200, {{"retcode", 0}, {"acl_configuration", aclOf(*widget)}});
}

void UiRoutes::getSubscription(const HttpRequest& req, HttpResponse& res)
{
    auto caller = bearer(req, res);
    if (!caller) return;
    auto id = ownedSubscription(*caller, req, res);
    if (!id) return;
    reply(res, 200, {{"retcode", 0}, {"subscription", subscription(*id)}});
}

// Needs no bearer token. The id goes into the reply at once; the answer stays in the session until
// pollCaptcha finds it solved.
void UiRoutes::startCaptcha(const HttpRequest&, HttpResponse& res)
{
    const std::string id = randomHex(16);
    // The poll count is copied, so a later setCaptchaPolls doesn't affect this session. A count of
    // 0 makes it solved from the start.
    m_captchas[id] = CaptchaState{m_captchaPolls, m_captchaPolls == 0, "captcha-" + randomHex(16), false};
    reply(res, 200, {{"retcode", 0}, {"captcha_session", {{"id", id}, {"url", baseUrl() + "/captcha/" + id}}}});
}

void UiRoutes::pollCaptcha(const HttpRequest& req, HttpResponse& res)
{
    auto it = m_captchas.find(req.params.at(0));
    if (it == m_captchas.end()) return fail(res, 200, 1, "captcha session not found");
    CaptchaState& c = it->second;
    // Counts down one per poll. Starting from 3, the first two polls leave 2 and 1, and the third
    // reaches 0, solves the session and already returns the answer. The test for more than 0 keeps
    // the unsigned counter from wrapping.
    if (!c.solved && c.pollsLeft > 0 && --c.pollsLeft == 0) c.solved = true;
    Json session{{"id", it->first}, {"url", baseUrl() + "/captcha/" + it->first}};
    if (c.solved) session["g-recaptcha-response-data"] = c.answer;
    reply(res, 200, {{"retcode", 0}, {"captcha_session", session}});
}

// Searches all sessions because it is given only the answer, not a session id. An unsolved session
// never matches, and marking a match as used makes the same answer fail the next time, though
// polls still show it.
bool UiRoutes::takeCaptchaAnswer(const std::string& answer)
{
    for (auto& [id, c] : m_captchas) {
        if (c.solved && !c.used && constantTimeEqual(c.answer, answer)) {
            c.used = true;
            return true;
        }
    }
    return false;
}

// Opening the page doesn't count as a poll and solves nothing. After cancelCaptcha the address
// gives 404.
void UiRoutes::captchaPage(const HttpRequest& req, HttpResponse& res)
{
    if (m_captchas.find(req.params.at(0)) == m_captchas.end()) return fail(res, 404, 1, "captcha session not found");
    res.status = 200;
    res.contentType = "text/html; charset=utf-8";
    res.body = "<!doctype html><title>Captcha</title><p>The local service solves this captcha by itself.</p>";
}

} // namespace DevService::WebApi
