/*
 * Plays back a scripted call: setSteps stores the steps, GET shows the current one and POST
 * records a command and moves between them. The call's position and its count of served polls live
 * in webapi_ivr_calls, so both routes start with current, which loads them, and change them
 * through moveTo. posts returns the recorded commands in order of arrival.
 */
#include "DevService/WebApi/IvrCallRoutes.h"

#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

namespace DevService::WebApi {

namespace {

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_ivr_calls(call_id TEXT PRIMARY KEY, caller INTEGER NOT NULL,
    position INTEGER NOT NULL, served INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_ivr_steps(call_id TEXT NOT NULL, position INTEGER NOT NULL, json TEXT NOT NULL,
    polls INTEGER NOT NULL, refuse INTEGER NOT NULL, PRIMARY KEY(call_id, position));
CREATE TABLE IF NOT EXISTS webapi_ivr_posts(id INTEGER PRIMARY KEY AUTOINCREMENT, call_id TEXT NOT NULL,
    body TEXT NOT NULL);
)SQL";

struct Current {
    int64_t position = 0;
    int64_t served = 0;
    int64_t steps = 0;
    Json step;
    int64_t polls = 0;
    int64_t refuse = 0;
};

} // namespace

void IvrCallRoutes::install(Module& m)
{
    Store& st = m.m_server.store();
    st.execScript(kSchema);

    // The call's current step when the caller may see it, else the failure reply.
    auto current = [&m, &st](const HttpRequest& req, HttpResponse& res) -> std::optional<Current> {
        auto caller = m.checkBearer(req, res);
        if (!caller) return std::nullopt;
        const std::string callId = req.params.empty() ? std::string() : req.params[0];
        // The caller is part of the condition, so someone else's call is answered like an unknown
        // one.
        auto calls = st.query("SELECT position, served FROM webapi_ivr_calls WHERE call_id = ? AND caller = ?",
                              {callId, caller->subscriptionId});
        if (calls.empty()) {
            fail(res, 200, 1, "call not found");
            return std::nullopt;
        }
        Current c;
        c.position = Store::integer(calls[0][0]);
        c.served = Store::integer(calls[0][1]);
        c.steps = Store::integer(st.query("SELECT COUNT(*) FROM webapi_ivr_steps WHERE call_id = ?", {callId})[0][0]);
        auto step = st.query("SELECT json, polls, refuse FROM webapi_ivr_steps WHERE call_id = ? AND position = ?",
                             {callId, c.position});
        if (step.empty()) {
            fail(res, 200, 1, "call has no steps");
            return std::nullopt;
        }
        c.step = Json::parse(Store::text(step[0][0]));
        c.polls = Store::integer(step[0][1]);
        c.refuse = Store::integer(step[0][2]);
        return c;
    };
    auto moveTo = [&st](const std::string& callId, int64_t position, int64_t served) {
        st.exec("UPDATE webapi_ivr_calls SET position = ?, served = ? WHERE call_id = ?", {position, served, callId});
    };

    m.guarded("GET", "/ivr/api/calls/*", [current, moveTo](const HttpRequest& req, HttpResponse& res) {
        auto c = current(req, res);
        if (!c) return;
        reply(res, 200, c->step);
        // The reply already holds the current step, so a move made here shows at the next poll.
        // With polls = 2 the first GET raises served to 1 and the second moves on with served back
        // at 0, so the third sees the next step. With polls = 0 a step waits for a POST, and the
        // last step is never left by polling.
        const bool last = c->position + 1 >= c->steps;
        if (c->polls > 0 && !last) {
            if (c->served + 1 >= c->polls) return moveTo(req.params[0], c->position + 1, 0);
            moveTo(req.params[0], c->position, c->served + 1);
        }
    });
    m.guarded("POST", "/ivr/api/calls/*", [current, moveTo, &st](const HttpRequest& req, HttpResponse& res) {
        auto c = current(req, res);
        if (!c) return;
        auto body = bodyObject(req, res);
        if (!body) return;
        // Recorded before the serial and refusal checks, so posts also returns commands that were
        // turned down; a body that bodyObject rejects is not recorded.
        st.exec("INSERT INTO webapi_ivr_posts(call_id, body) VALUES(?, ?)", {req.params[0], req.body});
        if (textOf(*body, "serial") != textOf(c->step, "serial"))
            return fail(res, 200, 6, "the serial is not the call's current one", "invalid_params");
        // A non-zero refuse is itself the retcode sent, and the position stays where it was.
        if (c->refuse) return fail(res, 200, static_cast<int>(c->refuse), "the step refused the command");
        // "back" returns to the step before (never before the first); any other command goes on.
        if (textOf(*body, "direction") == "back") {
            if (c->position > 0) moveTo(req.params[0], c->position - 1, 0);
        } else if (c->position + 1 < c->steps) {
            moveTo(req.params[0], c->position + 1, 0);
        }
        reply(res, 200, {{"retcode", 0}});
    });
}

void IvrCallRoutes::setSteps(Module& m, const std::string& callId, int64_t callerId, const std::vector<Step>& steps)
{
    m.m_server.call([&] {
        Store& st = m.m_server.store();
        // Old steps and recorded posts go first, and the call restarts at position 0, so a call id
        // can be scripted again.
        st.exec("DELETE FROM webapi_ivr_steps WHERE call_id = ?", {callId});
        st.exec("DELETE FROM webapi_ivr_posts WHERE call_id = ?", {callId});
        st.exec("INSERT OR REPLACE INTO webapi_ivr_calls(call_id, caller, position, served) VALUES(?, ?, 0, 0)",
                {callId, callerId});
        // Steps are numbered from 0 without gaps, which the last-step test needs when it compares
        // position + 1 with the number of steps. Parsing each step before storing it ensures that
        // current later reads valid JSON.
        int64_t position = 0;
        for (const Step& s : steps)
            st.exec("INSERT INTO webapi_ivr_steps(call_id, position, json, polls, refuse) VALUES(?, ?, ?, ?, ?)",
                    {callId, position++, Json::parse(s.json).dump(), static_cast<int64_t>(s.polls),
                     static_cast<int64_t>(s.refuseRetcode)});
    });
}

std::vector<std::string> IvrCallRoutes::posts(Module& m, const std::string& callId)
{
    std::vector<std::string> bodies;
    m.m_server.call([&] {
        for (const auto& row :
             m.m_server.store().query("SELECT body FROM webapi_ivr_posts WHERE call_id = ? ORDER BY id", {callId}))
            bodies.push_back(Store::text(row[0]));
    });
    return bodies;
}

} // namespace DevService::WebApi
