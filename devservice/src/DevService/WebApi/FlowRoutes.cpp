/*
 * Answers call-flow and access-control requests, keeping what clients write as one JSON text per
 * subscription or widget id. Requests pass a chain of shared lambdas: caller checks the token and
 * persona, owned adds the ownership of the id in the path, and document builds a read and a write
 * route on top of both. A check function turns a written body into its stored form, and that form
 * is both saved and sent back. The template, speech and meeting routes use caller alone, and the
 * audio route asks for no token.
 */
#include "DevService/WebApi/FlowRoutes.h"

#include "DevService/Content/Media.h"
#include "DevService/Content/MediaBytes.h"

#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

namespace DevService::WebApi {

namespace {

// Runs at each install, so IF NOT EXISTS keeps the rows already there. The id is the primary key,
// which gives a subscription at most one document per table.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_access_controls(id INTEGER PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_presets(id INTEGER PRIMARY KEY, json TEXT NOT NULL);
)SQL";

struct Template {
    int64_t id;
    const char* name;
    const char* description;
};
const Template kTemplates[] = {
    {1, "Persona", "A second identity with its own number and profile"},
    {2, "Call flow", "Menus, options and working hours for callers"},
    {3, "Group", "Rings the members of a group"},
    {4, "Everything", "Every kind of option in one flow to build your own from"},
    {5, "Meeting", "A dedicated meeting room callers join by number"},
};

// Ids are signed 64-bit in the store while decimal() yields an unsigned value, so anything above
// INT64_MAX is turned away before the cast: 9223372036854775808 gives nullopt, not a negative id.
std::optional<int64_t> idOf(const std::string& text)
{
    auto v = decimal(text);
    if (!v || *v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(*v);
}

// A price as the service sends it: the decimal text of the number.
std::string priceText(const Json& v)
{
    // The number 5 becomes "5" and 0.25 becomes "0.25"; any other JSON type becomes "0".
    return v.is_number() ? v.dump() : "0";
}

// Serves as the GET answer while nothing is stored, and lends its schedule to a written
// configuration that has none. The three rules get the ids 1 to 3.
Json defaultAccessControls()
{
    Json rules = Json::array();
    int64_t id = 1;
    for (const char* category : {"contacts", "followers", "other"})
        rules.push_back({{"id", id++}, {"category", category}, {"call_price", "0"}, {"message_price", "0"}});
    return Json{
        {"access_control_lists", rules},
        {"summary",
         {{"bio_and_im", "allow"},
          {"phonenumber", "contacts"},
          {"audio", "allow"},
          {"video", "allow"},
          {"message", "allow"},
          {"meeting", "allow"},
          {"group", "allow"},
          {"spam_likely", "allow"},
          {"restriction", "allow"},
          {"find_by_name", "allow"}}},
        {"schedule",
         {{"enabled", false}, {"start_time", 0}, {"end_time", 0}, {"timezone", ""}, {"weekdays", Json::array()}}},
        {"join_policy", "open"}};
}

// The stored form of a configuration sent by a client, or an error text.
std::optional<std::string> storedAccessControls(const Json& in, Json& out)
{
    const auto rules = in.find("access_control_lists");
    if (rules == in.end() || !rules->is_array()) return "access_control_lists is not an array";
    const auto join = in.find("join_policy");
    if (join == in.end() || !join->is_string()) return "join_policy is not a text";
    Json stored = Json::array();
    // Rules sent without an id are numbered after the highest id sent, which takes a pass of its
    // own because such a rule may come first. With the ids none, 4, 2 the first pass leaves nextId
    // at 5, so the first rule is stored as 5 and the others keep 4 and 2.
    int64_t nextId = 1;
    for (const Json& r : *rules)
        if (r.is_object() && r.contains("id") && r["id"].is_number_integer())
            nextId = std::max(nextId, r["id"].get<int64_t>() + 1);
    for (const Json& r : *rules) {
        if (!r.is_object() || !r.contains("category") || !r["category"].is_string()) return "a rule has no category";
        // Prices arrive as numbers and are stored as texts. A missing price is fine and becomes
        // "0", but a price sent as the text "5" is refused.
        for (const char* price : {"call_price", "message_price"})
            if (r.contains(price) && !r[price].is_number()) return std::string(price) + " is not a number";
        const int64_t id = r.contains("id") && r["id"].is_number_integer() ? r["id"].get<int64_t>() : nextId++;
        stored.push_back({{"id", id},
                          {"category", r["category"]},
                          {"call_price", priceText(r.value("call_price", Json(0)))},
                          {"message_price", priceText(r.value("message_price", Json(0)))}});
    }
    // Built from named members, so anything else in the body is not stored. A summary or schedule
    // of the wrong type is replaced by its default instead of failing the request, unlike the
    // rules and join_policy above.
    out =
        Json{{"access_control_lists", stored},
             {"summary", in.contains("summary") && in["summary"].is_object() ? in["summary"] : Json::object()},
             {"schedule", in.contains("schedule") && in["schedule"].is_object() ? in["schedule"]
                                                                                : defaultAccessControls()["schedule"]},
             {"join_policy", *join}};
    if (in.contains("group_join_policy") && in["group_join_policy"].is_string())
        out["group_join_policy"] = in["group_join_policy"];
    return std::nullopt;
}

// The stored form of a preset: targets as the service sends them ("redirect_to_subscription_id" a text).
std::optional<std::string> storedPreset(const Json& in, Json& out)
{
    // The body wraps the preset in "ivr", but the stored form is without the wrapper; the answer
    // puts it back.
    const auto ivr = in.find("ivr");
    if (ivr == in.end() || !ivr->is_object()) return "ivr is not an object";
    if (!ivr->contains("id") || !(*ivr)["id"].is_string()) return "ivr.id is not a text";
    // Built from this request alone and later saved over the whole row, so a PATCH that leaves out
    // "numbers" also removes the numbers stored before.
    out = Json{{"id", (*ivr)["id"]}};
    if (ivr->contains("numbers")) {
        if (!(*ivr)["numbers"].is_array()) return "ivr.numbers is not an array";
        out["numbers"] = (*ivr)["numbers"];
    }
    if (ivr->contains("redirect_to_subscription_id")) {
        const Json& target = (*ivr)["redirect_to_subscription_id"];
        if (!target.is_number_integer() && !target.is_string()) return "redirect_to_subscription_id is not a number";
        // dump() on a text would add quotes, hence the two cases: 42 and "42" are both stored as
        // "42".
        out["redirect_to_subscription_id"] = target.is_string() ? target.get<std::string>() : target.dump();
    }
    return std::nullopt;
}

} // namespace

// The handlers run long after this returns, so they hold copies of the helper lambdas and strings.
// The module itself is held by reference and must outlive its routes.
void FlowRoutes::install(Module& m)
{
    m.m_server.store().execScript(kSchema);

    // The caller, after the bearer check and the persona header's check.
    auto caller = [&m](const HttpRequest& req, HttpResponse& res) -> std::optional<Module::Caller> {
        auto c = m.checkBearer(req, res);
        if (!c) return std::nullopt;
        const std::string persona = req.header("x-persona-id");
        // Without the header the check is skipped and the token alone decides. On nullopt the
        // reply is already filled in, so the handlers below just return.
        if (!persona.empty()) {
            auto id = idOf(persona);
            if (!id || !m.owns(*c, *id)) {
                fail(res, 403, 11, "the persona is not one of the account's", "forbidden");
                return std::nullopt;
            }
        }
        return c;
    };
    // The subscription or widget of the path when the caller owns it, else the failure reply.
    auto owned = [&m, caller](const HttpRequest& req, HttpResponse& res) -> std::optional<int64_t> {
        auto c = caller(req, res);
        if (!c) return std::nullopt;
        // A missing, malformed or foreign id gets the same answer, so a client can't tell them
        // apart. The failure is in the retcode; the HTTP status stays 200.
        auto id = req.params.empty() ? std::nullopt : idOf(req.params[0]);
        if (!id || !m.owns(*c, *id)) {
            fail(res, 200, 1, "subscription not found");
            return std::nullopt;
        }
        return id;
    };

    // A JSON document per subscription in table: GET gives it (or the fallback), the write
    // stores what check makes of the body. member: where the answer carries it (empty: at the top).
    using Check = std::optional<std::string> (*)(const Json& in, Json& out);
    // Registers two routes that share table, answer and member, so a read gives a document in the
    // same shape as the write that stored it.
    auto document = [&m, owned](const std::string& path, const std::string& write, const std::string& table,
                                Json fallback, Check check, const std::string& member) {
        auto answer = [member](HttpResponse& res, Json doc) {
            // doc is a copy, so the retcode goes into the reply but not into the fallback or the
            // stored row.
            if (member.empty()) {
                doc["retcode"] = 0;
                return reply(res, 200, doc);
            }
            reply(res, 200, {{"retcode", 0}, {member, std::move(doc)}});
        };
        m.apiRoute("GET", path, [&m, owned, table, fallback, answer](const HttpRequest& req, HttpResponse& res) {
            auto id = owned(req, res);
            if (!id) return;
            // The table name is one of the fixed names below, never from the request.
            auto rows = m.m_server.store().query("SELECT json FROM " + table + " WHERE id = ?", {*id});
            // A read does not create the row; the fallback is given until the first write.
            answer(res, rows.empty() ? fallback : Json::parse(Store::text(rows[0][0])));
        });
        m.apiRoute(write, path, [&m, owned, table, check, answer](const HttpRequest& req, HttpResponse& res) {
            auto id = owned(req, res);
            if (!id) return;
            auto body = bodyObject(req, res);
            if (!body) return;
            Json stored;
            // Nothing is saved when check reports an error, so the earlier document stays in
            // force.
            if (auto error = check(*body, stored)) return fail(res, 200, 6, *error, "invalid_params");
            m.m_server.store().exec("INSERT OR REPLACE INTO " + table + "(id, json) VALUES(?, ?)",
                                    {*id, stored.dump()});
            answer(res, stored);
        });
    };
    document("/tallik/subscriptions/*/access_controls", "PUT", "webapi_access_controls", defaultAccessControls(),
             storedAccessControls, "");
    // With no preset stored, a read answers {"retcode":0,"ivr":{"id":"0"}}.
    document("/tallik/widgets/*/ivr", "PATCH", "webapi_presets", Json{{"id", "0"}}, storedPreset, "ivr");
    m.apiRoute("GET", "/tallik/subscription/widgets/configuration_templates/*",
               [caller](const HttpRequest& req, HttpResponse& res) {
                   if (!caller(req, res)) return;
                   // An id that does not parse matches no template and ends in the same not-found
                   // reply as an unknown one.
                   auto id = req.params.empty() ? std::nullopt : idOf(req.params[0]);
                   for (const Template& t : kTemplates)
                       if (id && *id == t.id)
                           return reply(res, 200,
                                        {{"retcode", 0},
                                         {"configuration_template",
                                          {{"id", t.id}, {"name", t.name}, {"description", t.description}}}});
                   fail(res, 200, 1, "configuration template not found");
               });
    m.apiRoute("POST", "/text_to_speech", [&m, caller](const HttpRequest& req, HttpResponse& res) {
        if (!caller(req, res)) return;
        auto body = bodyObject(req, res);
        if (!body) return;
        const auto text = body->find("text");
        if (text == body->end() || !text->is_string() || text->get<std::string>().empty())
            return fail(res, 200, 6, "text is missing", "invalid_params");
        // The name is the first 16 hex digits of the text's SHA-256, so the same text gives the
        // same address again and nothing has to be stored.
        reply(res, 200,
              {{"retcode", 0},
               {"publish_uri",
                m.m_server.baseUrl() + "/tts/" + sha256Hex(text->get<std::string>()).substr(0, 16) + ".mp3"}});
    });
    // The spoken texts: stand-in MP3 bytes (no credentials, as a published file).
    m.guarded("GET", "/tts/*", [](const HttpRequest& req, HttpResponse& res) {
        const std::string& name = req.params.at(0);
        // Needs at least one character before ".mp3". The length test must come first, as size() -
        // 4 would wrap round on a shorter name.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".mp3") != 0) return fail(res, 404, 404, "not found");
        Content::answerBytes(req, res, Content::Media::audio(req.path, 16000), "audio/mpeg");
    });
    // Uses caller, not owned, because the path holds a meeting link and no id; the link may belong
    // to another account.
    m.apiRoute("GET", "/meeting_url/*/subscription", [&m, caller](const HttpRequest& req, HttpResponse& res) {
        if (!caller(req, res)) return;
        auto rows = m.m_server.store().query("SELECT id FROM webapi_subscriptions WHERE meeting_url = ?",
                                             {req.params.empty() ? std::string() : req.params[0]});
        if (rows.empty()) return fail(res, 200, 1, "meeting link not found");
        reply(res, 200, {{"retcode", 0}, {"subscription", {{"id", std::to_string(Store::integer(rows[0][0]))}}}});
    });
}

} // namespace DevService::WebApi
