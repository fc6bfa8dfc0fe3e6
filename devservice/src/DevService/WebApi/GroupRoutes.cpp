/*
 * Serves the routes that create groups, invite and admit members, order them and remove them,
 * using three tables here plus webapi_subscriptions. The route wrapper in install settles which
 * subscription is calling before a handler runs; the handler then finds its group or invite,
 * checks the caller's role, validates the input, writes and replies. Rights come from the role
 * column: "owner" and "admin" manage, "participant" does not. Creating a group, inviting in bulk
 * and a first confirmed join also call m_groupChange when a hook is set. putGroup and
 * putGroupInvite write the same rows without a request and need the tables install creates.
 */
#include "DevService/WebApi/GroupRoutes.h"
#include "DevService/JsonDepth.h"

#include "DevService/Server.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace DevService::WebApi {

namespace {

// The group id has no AUTOINCREMENT because it is supplied from the subscription row made just
// before it. The key on (group_id, subscription_id) limits a subscription to one role per group,
// which addMember's INSERT OR IGNORE relies on. Invites have no such key, so one member can have
// several in the same group.
const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_groups(id INTEGER PRIMARY KEY,
    name TEXT NOT NULL, description TEXT NOT NULL, avatar_url TEXT NOT NULL, type TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_group_members(group_id INTEGER NOT NULL, subscription_id INTEGER NOT NULL,
    role TEXT NOT NULL, sort_index INTEGER NOT NULL, PRIMARY KEY(group_id, subscription_id));
CREATE TABLE IF NOT EXISTS webapi_group_invites(id INTEGER PRIMARY KEY AUTOINCREMENT, group_id INTEGER NOT NULL,
    member INTEGER NOT NULL, originator INTEGER NOT NULL, status TEXT NOT NULL, created_at INTEGER NOT NULL);
)SQL";

// Statuses are bound as parameters, never written as SQL literals: the store binds texts as blobs,
// which compare unequal to literal texts.
const std::string kPending = "pending";

// Gives nullopt for text that decimal refuses and for values too big for the store's signed
// integers: 9223372036854775807 passes, 9223372036854775808 does not. Without the range check the
// cast would turn large ids negative.
std::optional<int64_t> idOf(const std::string& text)
{
    auto v = decimal(text);
    if (!v || *v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(*v);
}

// The fields of a form body, decoded.
std::map<std::string, std::string> formFields(const std::string& body)
{
    std::map<std::string, std::string> out;
    size_t at = 0;
    // Stops once at has passed the end, since the last pair sets it to size + 1. For "a=1&b" the
    // pairs are "a=1" and "b", giving a -> "1" and b -> "". Empty pairs, as in "a=1&&b=2", are
    // skipped, and a repeated key keeps its last value.
    while (at <= body.size() && !body.empty()) {
        const size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (!pair.empty())
            out[percentDecode(pair.substr(0, eq), true)] =
                eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
        at = end + 1;
    }
    return out;
}

// The group tables and the routes' shared steps.
class Groups {
public:
    // bearer: the caller's account after the bearer and "X-Persona-Id" checks, or the failure reply.
    using Bearer = std::function<std::optional<int64_t>(const HttpRequest&, HttpResponse&)>;
    Groups(Store& st, Bearer bearer) : st(st), m_bearer(std::move(bearer)) {}

    // The subscription the caller acts for (the persona of "X-Persona-Id" or the account), or the
    // failure reply.
    std::optional<int64_t> caller(const HttpRequest& req, HttpResponse& res)
    {
        auto account = m_bearer(req, res);
        if (!account) return std::nullopt;
        const std::string persona = req.header("x-persona-id");
        // From here on the persona stands in for the account: roles, ownership and invites are
        // looked up under the persona's id, so one account can hold different roles through
        // different personas.
        return persona.empty() ? account : idOf(persona);
    }
    // The group of path segment i when it exists, else the failure reply.
    std::optional<int64_t> group(const HttpRequest& req, HttpResponse& res, size_t i = 0)
    {
        // A segment that is missing or not a decimal id gets the same reply as an id with no
        // group, and the query runs only with a parsed id.
        auto id = req.params.size() > i ? idOf(req.params[i]) : std::nullopt;
        if (!id || st.query("SELECT 1 FROM webapi_groups WHERE id = ?", {*id}).empty()) {
            fail(res, 200, 1, "group not found");
            return std::nullopt;
        }
        return id;
    }
    // An empty string means "not a member"; the membership checks below depend on that, so a
    // stored role must not be empty.
    std::string role(int64_t groupId, int64_t subscriptionId)
    {
        auto r = st.query("SELECT role FROM webapi_group_members WHERE group_id = ? AND subscription_id = ?",
                          {groupId, subscriptionId});
        return r.empty() ? std::string() : Store::text(r[0][0]);
    }
    // Owners and admins share these rights. Removing the whole group is stricter: that route
    // compares the role with "owner" itself.
    bool manages(int64_t groupId, int64_t subscriptionId)
    {
        const std::string r = role(groupId, subscriptionId);
        return r == "owner" || r == "admin";
    }
    bool exists(int64_t subscriptionId)
    {
        return !st.query("SELECT 1 FROM webapi_subscriptions WHERE id = ?", {subscriptionId}).empty();
    }
    // Appends the member after the highest sort_index of the group, or at 0 when it has no
    // members. Gaps left by removals are not filled: with 0 and 2 in use the next is 3. For
    // someone who is already a member the insert is ignored, so the existing role and position
    // stay, whatever role is passed.
    void addMember(int64_t groupId, int64_t subscriptionId, const std::string& role)
    {
        auto next =
            st.query("SELECT COALESCE(MAX(sort_index) + 1, 0) FROM webapi_group_members WHERE group_id = ?", {groupId});
        st.exec("INSERT OR IGNORE INTO webapi_group_members(group_id, subscription_id, role, sort_index) "
                "VALUES(?, ?, ?, ?)",
                {groupId, subscriptionId, role, Store::integer(next[0][0])});
    }

    // The group must exist, because r[0] is read unchecked; callers pass an id they have just
    // created or looked up. The viewer affects one field only: "group_member_role" is left out
    // when the viewer is not a member.
    Json groupJson(int64_t id, int64_t viewer)
    {
        auto r = st.query("SELECT id, name, description, avatar_url, type FROM webapi_groups WHERE id = ?", {id});
        const int64_t count =
            Store::integer(st.query("SELECT COUNT(*) FROM webapi_group_members WHERE group_id = ?", {id})[0][0]);
        Json g{{"id", id},
               {"subscription_id", std::to_string(Store::integer(r[0][0]))},
               {"name", Store::text(r[0][1])},
               {"description", Store::text(r[0][2])},
               {"avatar_url", Store::text(r[0][3])},
               {"group_members_count", count},
               {"type", Store::text(r[0][4])}};
        if (const std::string mine = role(id, viewer); !mine.empty()) g["group_member_role"] = mine;
        return g;
    }
    // Needs an existing invite whose group still exists, since both rows are read unchecked. The
    // nested group is built for the originator, so any "group_member_role" in it is the
    // originator's role and not that of whoever asked.
    Json inviteJson(int64_t id)
    {
        auto r = st.query("SELECT group_id, member, originator, status, created_at FROM webapi_group_invites "
                          "WHERE id = ?",
                          {id});
        const int64_t groupId = Store::integer(r[0][0]), member = Store::integer(r[0][1]);
        const int64_t originator = Store::integer(r[0][2]);
        const std::string status = Store::text(r[0][3]);
        // The extension is computed from the member's id and stored nowhere: id 1234 gives 100 +
        // 334 = 434. It stays within 100 to 999, so ids that differ by a multiple of 900 share
        // one.
        return {{"id", id},
                {"created_at", Store::integer(r[0][4])},
                {"confirmation_status", status},
                {"group_member",
                 {{"id", member},
                  {"type", "subscription"},
                  {"subscription_id", std::to_string(member)},
                  {"extension", std::to_string(100 + member % 900)},
                  {"sort_index", 0},
                  {"confirmation_status", status}}},
                {"group", groupJson(groupId, originator)},
                {"originator", {{"id", originator}, {"subscription_id", std::to_string(originator)}}}};
    }
    // The invites of a query, paged by the request's "offset" and "limit".
    void replyInvites(const HttpRequest& req, HttpResponse& res, const std::string& where,
                      const std::vector<Store::Value>& params)
    {
        // where is joined into the SQL as it stands, so it must be fixed text from the code with
        // its values in params. The status filter is added behind it with AND, which is why its
        // value goes last in p and why a condition containing OR has to bring its own parentheses.
        std::vector<Store::Value> p = params;
        std::string sql = "SELECT id FROM webapi_group_invites WHERE " + where;
        if (auto s = req.query.find("confirmation_status"); s != req.query.end()) {
            sql += " AND status = ?";
            p.push_back(s->second);
        }
        auto rows = st.query(sql + " ORDER BY id", p);
        // Numbers that do not parse fall back to 0 and 10. Paging happens after the query, so
        // "total" counts the matches before the cut: with 25 matches, offset 20 and limit 10, five
        // invites are returned and total is 25. An offset past the end gives an empty list.
        const size_t offset = idOf(req.query.count("offset") ? req.query.at("offset") : "0").value_or(0);
        const size_t limit = idOf(req.query.count("limit") ? req.query.at("limit") : "10").value_or(10);
        Json list = Json::array();
        for (size_t i = offset; i < rows.size() && list.size() < limit; ++i)
            list.push_back(inviteJson(Store::integer(rows[i][0])));
        reply(res, 200, {{"retcode", 0}, {"invites", list}, {"meta", {{"total", rows.size()}}}});
    }

    // Public because the route handlers run their own statements on it; a reference, so the store
    // has to outlive this object.
    Store& st;

private:
    Bearer m_bearer;
};

} // namespace

void GroupRoutes::install(Module& m)
{
    m.m_server.store().execScript(kSchema);
    // Shared because the registered handlers each keep a copy of the pointer, which holds the one
    // Groups alive after install returns. The lambda refers to m, so the module must outlive its
    // routes.
    auto g = std::make_shared<Groups>(m.m_server.store(), [&m](const HttpRequest& req, HttpResponse& res) {
        auto c = m.checkBearer(req, res);
        return c ? std::optional<int64_t>(c->subscriptionId) : std::nullopt;
    });
    auto route = [&m, g](const std::string& method, const std::string& path,
                         std::function<void(Groups&, int64_t caller, const HttpRequest&, HttpResponse&)> fn) {
        // When caller gives nothing the handler is not run, so the handlers below can take their
        // caller argument as settled.
        m.apiRoute(method, path, [g, fn](const HttpRequest& req, HttpResponse& res) {
            if (auto caller = g->caller(req, res)) fn(*g, *caller, req, res);
        });
    };

    // A missing or empty name is refused before anything is written. An avatar that is absent or
    // not an object leaves the URL empty.
    route("POST", "/tallik/groups", [&m](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
        auto body = bodyObject(req, res);
        if (!body) return;
        const std::string name = textOf(*body, "name");
        if (name.empty()) return fail(res, 200, 6, "name is missing", "invalid_params");
        std::string avatar;
        if (auto a = body->find("avatar"); a != body->end() && a->is_object()) avatar = textOf(*a, "url");
        // The subscription goes in first because its generated id becomes the group's id, and the
        // name and description are kept in both rows.
        g.st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, bio, avatar_url, created) "
                  "VALUES(?, 'group', ?, ?, ?, ?)",
                  {caller, name, textOf(*body, "description"), avatar, static_cast<int64_t>(m.now())});
        // Has to be read before the next insert, which would change the last id.
        const int64_t id = g.st.lastInsertId();
        g.st.exec("INSERT INTO webapi_groups(id, name, description, avatar_url, type) VALUES(?, ?, ?, ?, 'public')",
                  {id, name, textOf(*body, "description"), avatar});
        g.addMember(id, caller, "owner");
        // Called once the group and its owner's membership are stored, so a hook that reads the
        // tables finds both.
        if (m.m_groupChange) m.m_groupChange({id, caller, true, name, textOf(*body, "description")});
        reply(res, 200, {{"retcode", 0}, {"group", g.groupJson(id, caller)}});
    });
    route("POST", "/tallik/groups/*/invites/bulk",
          [&m](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              if (!g.manages(*id, caller)) return fail(res, 403, 11, "only the group's owner invites", "forbidden");
              auto body = bodyObject(req, res);
              if (!body) return;
              // Ids are collected and checked before the first insert, so one unknown subscription
              // refuses the request with no invites made. A body without "invites" is accepted and
              // does nothing; an id listed twice gets two invites.
              std::vector<int64_t> members;
              if (auto list = body->find("invites"); list != body->end()) {
                  if (!list->is_array()) return fail(res, 200, 6, "invites is not an array", "invalid_params");
                  for (const Json& i : *list) {
                      auto sid = i.is_object() ? idOf(textOf(i, "subscription_id")) : std::nullopt;
                      if (!sid || !g.exists(*sid)) return fail(res, 200, 1, "subscription not found");
                      members.push_back(*sid);
                  }
              }
              const std::string name = Store::text(g.st.query("SELECT name FROM webapi_groups WHERE id = ?", {*id})[0][0]);
              for (int64_t member : members) {
                  g.st.exec("INSERT INTO webapi_group_invites(group_id, member, originator, status, created_at) "
                            "VALUES(?, ?, ?, ?, ?)",
                            {*id, member, caller, kPending, static_cast<int64_t>(m.now())});
                  // Taken before the hook runs, because a hook that inserts rows of its own would
                  // change the last id. The hook is called once per invite, with the invite's id
                  // and the inviting caller.
                  const int64_t invite = g.st.lastInsertId();
                  if (m.m_groupChange) m.m_groupChange({*id, member, false, name, {}, true, invite, caller});
              }
              reply(res, 200, {{"retcode", 0}});
          });
    route("GET", "/tallik/groups/*/invites", [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
        auto id = g.group(req, res);
        if (!id) return;
        if (!g.manages(*id, caller)) return fail(res, 403, 11, "only the group's owner sees its invites", "forbidden");
        g.replyInvites(req, res, "group_id = ?", {*id});
    });
    // A join request is stored as an invite whose member and originator are both the caller. That
    // equality is the only mark that tells requests from invitations, both in the list route and
    // when an invite is answered. m_groupChange is not called here.
    route("POST", "/tallik/groups/*/invites",
          [&m](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              if (!g.role(*id, caller).empty()) return fail(res, 200, 6, "already a member", "invalid_params");
              g.st.exec("INSERT INTO webapi_group_invites(group_id, member, originator, status, created_at) "
                        "VALUES(?, ?, ?, ?, ?)",
                        {*id, caller, caller, kPending, static_cast<int64_t>(m.now())});
              reply(res, 200, {{"retcode", 0}});
          });
    route("GET", "/tallik/invites", [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
        const std::string type = req.query.count("type") ? req.query.at("type") : std::string();
        // Requests are the caller's own wishes to join. Invitations cover both directions, those
        // the caller received and those the caller sent, which takes an OR and therefore the
        // parentheses.
        if (type == "request") return g.replyInvites(req, res, "member = ? AND originator = member", {caller});
        if (type == "invitation")
            return g.replyInvites(req, res, "(member = ? OR originator = ?) AND originator <> member",
                                  {caller, caller});
        fail(res, 200, 6, "type is request or invitation", "invalid_params");
    });
    // The invite of the path when the caller may act on it: its member, its originator or the
    // group's manager.
    auto invite = [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) -> std::optional<int64_t> {
        auto id = req.params.empty() ? std::nullopt : idOf(req.params[0]);
        auto r = id ? g.st.query("SELECT group_id, member, originator FROM webapi_group_invites WHERE id = ?", {*id})
                    : std::vector<Store::Row>{};
        // An invite that exists but is not the caller's business gets the same reply as an unknown
        // id. The manager lookup comes last, so it is made only for callers who are neither member
        // nor originator.
        if (r.empty() || (Store::integer(r[0][1]) != caller && Store::integer(r[0][2]) != caller &&
                          !g.manages(Store::integer(r[0][0]), caller))) {
            fail(res, 200, 1, "invite not found");
            return std::nullopt;
        }
        return id;
    };
    route("PUT", "/tallik/invites/*",
          [invite, &m](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = invite(g, caller, req, res);
              if (!id) return;
              // This body is a form, not JSON as in the POST routes. Without the field the lookup
              // yields an empty string, which the set of known statuses then refuses.
              const std::string status = formFields(req.body)["confirmation_status"];
              static const std::set<std::string> known{"pending", "requested", "confirmed", "rejected"};
              if (!known.count(status)) return fail(res, 200, 6, "unknown confirmation_status", "invalid_params");
              auto r = g.st.query("SELECT group_id, member, originator FROM webapi_group_invites WHERE id = ?", {*id});
              const int64_t groupId = Store::integer(r[0][0]), member = Store::integer(r[0][1]);
              // An invitation is answered by its member, a join request by the group's manager.
              const bool request = member == Store::integer(r[0][2]);
              // If 7 invited 9, then 9 answers and 7 gets the 403; if 9 asked to join, member and
              // originator are both 9 and a manager of the group answers.
              if (status == "confirmed" || status == "rejected") {
                  if (request ? !g.manages(groupId, caller) : member != caller)
                      return fail(res, 403, 11, "not yours to answer", "forbidden");
              }
              g.st.exec("UPDATE webapi_group_invites SET status = ? WHERE id = ?", {status, *id});
              if (status == "confirmed") {
                  // Must be asked before addMember, after which the role is never empty. It keeps
                  // a second confirmation quiet: the member is already there, addMember changes
                  // nothing and the hook is not called again.
                  const bool joined = g.role(groupId, member).empty();
                  g.addMember(groupId, member, "participant");
                  if (joined && m.m_groupChange) m.m_groupChange({groupId, member, false, {}, {}});
              }
              reply(res, 200, {{"retcode", 0}, {"invite", g.inviteJson(*id)}});
          });
    // Open to whoever the invite lookup admits: member, originator or manager. It deletes only the
    // invite row; a membership that came from confirming it stays.
    route("DELETE", "/tallik/invites/*",
          [invite](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = invite(g, caller, req, res);
              if (!id) return;
              g.st.exec("DELETE FROM webapi_group_invites WHERE id = ?", {*id});
              reply(res, 200, {{"retcode", 0}});
          });
    route("DELETE", "/tallik/groups/*/subscriptions/*/group_member",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              if (!g.manages(*id, caller)) return fail(res, 403, 11, "only the group's owner removes", "forbidden");
              auto member = idOf(req.params[1]);
              // The second wildcard of the path is the member. Owners are refused here even when
              // they name themselves, so a group keeps its owner until it is removed as a whole.
              // The remaining members keep their sort_index, which leaves a gap.
              if (!member || g.role(*id, *member).empty() || g.role(*id, *member) == "owner")
                  return fail(res, 200, 1, "member not found");
              g.st.exec("DELETE FROM webapi_group_members WHERE group_id = ? AND subscription_id = ?", {*id, *member});
              reply(res, 200, {{"retcode", 0}});
          });
    route("DELETE", "/tallik/groups/*/group_member",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              const std::string role = g.role(*id, caller);
              if (role.empty()) return fail(res, 200, 1, "not a member");
              // Leaving would strand the group without anyone who may remove it, as that route
              // accepts only the "owner" role.
              if (role == "owner") return fail(res, 200, 6, "the owner removes the group instead", "invalid_params");
              g.st.exec("DELETE FROM webapi_group_members WHERE group_id = ? AND subscription_id = ?", {*id, caller});
              reply(res, 200, {{"retcode", 0}});
          });
    // The path names a subscription, but a group shares its subscription's id, so the same number
    // is looked up in webapi_groups. A subscription that is not a group is therefore refused and
    // not deleted.
    route("DELETE", "/tallik/subscriptions/*/group",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto sid = req.params.empty() ? std::nullopt : idOf(req.params[0]);
              if (!sid || g.st.query("SELECT 1 FROM webapi_groups WHERE id = ?", {*sid}).empty())
                  return fail(res, 200, 1, "group not found");
              const int64_t id = *sid;
              if (g.role(id, caller) != "owner") return fail(res, 403, 11, "only the owner removes", "forbidden");
              // Table names cannot be bound as parameters, so they are joined in from this fixed
              // list. Members and invites go before the group row, and the subscription that
              // carried the group's id goes last.
              for (const char* table : {"webapi_group_members", "webapi_group_invites"})
                  g.st.exec(std::string("DELETE FROM ") + table + " WHERE group_id = ?", {id});
              g.st.exec("DELETE FROM webapi_groups WHERE id = ?", {id});
              g.st.exec("DELETE FROM webapi_subscriptions WHERE id = ?", {*sid});
              reply(res, 200, {{"retcode", 0}});
          });
    route("GET", "/tallik/groups/*/group_members",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              // Reading needs membership of any role, unlike the invite list, which needs a
              // manager.
              if (g.role(*id, caller).empty()) return fail(res, 403, 11, "not a member", "forbidden");
              Json list = Json::array();
              // In the order of joining: the client sorts by "sort_index".
              for (const auto& r : g.st.query("SELECT subscription_id, role, sort_index FROM webapi_group_members "
                                              "WHERE group_id = ? ORDER BY rowid",
                                              {*id}))
                  list.push_back({{"id", Store::integer(r[0])},
                                  {"type", "subscription"},
                                  {"subscription_id", std::to_string(Store::integer(r[0]))},
                                  {"sort_index", Store::integer(r[2])},
                                  {"role", Store::text(r[1])}});
              reply(res, 200, {{"retcode", 0}, {"group_members", list}});
          });
    route("PUT", "/tallik/groups/*/group_members/sort",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              if (!g.manages(*id, caller)) return fail(res, 403, 11, "only the group's owner orders", "forbidden");
              const Json order = parseClientJson<Json>(req.body);
              std::set<int64_t> members, seen;
              for (const auto& r :
                   g.st.query("SELECT subscription_id FROM webapi_group_members WHERE group_id = ?", {*id}))
                  members.insert(Store::integer(r[0]));
              // The same length, only known members and no repeats together prove that the list is
              // a reordering of the members. For members 5, 7 and 9, [9,5,7] passes while [5,5,7]
              // fails on the repeat and [5,7] on the length. The integer test comes first because
              // get would throw on a string.
              bool ok = order.is_array() && order.size() == members.size();
              for (const Json& v : ok ? order : Json::array())
                  ok = ok && v.is_number_integer() && members.count(v.get<int64_t>()) &&
                       seen.insert(v.get<int64_t>()).second;
              if (!ok) return fail(res, 200, 6, "the order names each member once", "invalid_params");
              // Positions are rewritten from 0, which also closes gaps left by removed members:
              // [9,5,7] gives 9 -> 0, 5 -> 1, 7 -> 2. Nothing is written unless the whole list
              // passed the check.
              int64_t index = 0;
              for (const Json& v : order)
                  g.st.exec("UPDATE webapi_group_members SET sort_index = ? WHERE group_id = ? AND subscription_id = ?",
                            {index++, *id, v.get<int64_t>()});
              reply(res, 200, {{"retcode", 0}});
          });
    route("GET", "/tallik/groups/*/company_directory",
          [](Groups& g, int64_t caller, const HttpRequest& req, HttpResponse& res) {
              auto id = g.group(req, res);
              if (!id) return;
              if (g.role(*id, caller).empty()) return fail(res, 403, 11, "not a member", "forbidden");
              Json list = Json::array();
              // Sorted by the positions the sort route sets, whereas the member list comes in
              // joining order. The join leaves out members without a subscription row, and ids are
              // sent here as strings.
              for (const auto& r : g.st.query("SELECT s.id, s.avatar_url, s.first_name, s.last_name FROM "
                                              "webapi_group_members m JOIN webapi_subscriptions s ON s.id = "
                                              "m.subscription_id WHERE m.group_id = ? ORDER BY m.sort_index",
                                              {*id}))
                  list.push_back({{"id", std::to_string(Store::integer(r[0]))},
                                  {"avatar_url", Store::text(r[1])},
                                  {"first_name", Store::text(r[2])},
                                  {"last_name", Store::text(r[3])}});
              reply(res, 200, {{"retcode", 0}, {"subscriptions", list}});
          });
}

// Makes the same three rows as the create route, with an empty description and avatar, and returns
// the shared id. It checks neither the owner nor the name and does not call m_groupChange.
int64_t Module::putGroup(int64_t owner, const std::string& name)
{
    return m_server.call([&] {
        // The empty bearer is fine as long as only the table helpers are used; calling caller on
        // this object would invoke an empty function and throw.
        Groups g(m_server.store(), nullptr);
        g.st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, bio, avatar_url, created) "
                  "VALUES(?, 'group', ?, '', '', ?)",
                  {owner, name, static_cast<int64_t>(now())});
        const int64_t id = g.st.lastInsertId();
        g.st.exec("INSERT INTO webapi_groups(id, name, description, avatar_url, type) VALUES(?, ?, '', '', 'public')",
                  {id, name});
        g.addMember(id, owner, "owner");
        return id;
    });
}

// Stores a pending invite and returns its id, without checking the group or the subscriptions and
// without calling the hook. Passing the same id as member and originator makes it a join request.
int64_t Module::putGroupInvite(int64_t groupId, int64_t member, int64_t originator)
{
    return m_server.call([&] {
        Store& st = m_server.store();
        st.exec("INSERT INTO webapi_group_invites(group_id, member, originator, status, created_at) "
                "VALUES(?, ?, ?, ?, ?)",
                {groupId, member, originator, kPending, static_cast<int64_t>(now())});
        return st.lastInsertId();
    });
}

// Replaces any earlier hook. An empty function switches the notices off, since the routes test
// m_groupChange before calling it.
void Module::onGroupChange(std::function<void(const GroupChange&)> hook)
{
    m_server.call([&] { m_groupChange = std::move(hook); });
}

} // namespace DevService::WebApi
