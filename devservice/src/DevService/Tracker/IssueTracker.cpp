#include "DevService/Tracker/IssueTracker.h"
#include "DevService/JsonDepth.h"

#include "DevService/HttpSession.h"
#include "DevService/IdleTimer.h"
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/DownloadHost.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <limits>

namespace DevService::Tracker {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;

namespace {

// Issue bodies larger than this are refused (413).
constexpr uint64_t kIssueLimit = 1024 * 1024;

const char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS tracker_uploads(id INTEGER PRIMARY KEY, token TEXT NOT NULL UNIQUE, bytes BLOB NOT NULL,
    authorization TEXT NOT NULL, issue INTEGER);
CREATE TABLE IF NOT EXISTS tracker_issues(id INTEGER PRIMARY KEY, body TEXT NOT NULL, tokens TEXT NOT NULL);
)";

void errors(HttpResponse& res, int status, const std::vector<std::string>& list)
{
    res.json(status, Json{{"errors", list}}.dump());
}

std::string mediaType(const std::string& contentType)
{
    std::string type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket s, Server& server, IssueTracker& tracker)
        : m_stream(std::move(s), server.tls()),
          m_tracker(tracker),
          m_idle(server.io().get_executor()),
          m_idleLimit(server.options().idleTimeout)
    {
        m_parser.body_limit(std::numeric_limits<uint64_t>::max());
        m_parser.header_limit(64 * 1024);
    }

    void start()
    {
        m_idle.start(m_idleLimit, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->cut();
        });
        auto self = shared_from_this();
        m_stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
            if (ec) return;
            self->m_idle.touch();
            http::async_read_header(self->m_stream, self->m_buffer, self->m_parser,
                                    [self](beast::error_code ec2, size_t) {
                                        if (!ec2) self->headRead();
                                    });
        });
    }

private:
    void headRead()
    {
        m_idle.touch();
        auto& msg = m_parser.get();
        m_head.method = std::string(msg.method_string());
        std::string target(msg.target());
        m_head.path = target.substr(0, target.find('?'));
        m_head.authorization = std::string(msg[http::field::authorization]);
        m_head.contentType = std::string(msg[http::field::content_type]);
        m_head.contentLength = m_parser.content_length().value_or(0);
        HttpResponse res;
        switch (m_tracker.planBody(m_head, res)) {
        case IssueTracker::BodyPlan::RefuseBefore: return send(res, false);
        case IssueTracker::BodyPlan::CloseMidBody: return readHalf();
        case IssueTracker::BodyPlan::Read: break;
        }
        m_parser.body_limit(m_tracker.bodyLimit(m_head));
        readBody();
    }

    // Piece by piece: each piece is a sign of life, and the limit holds as the body streams.
    void readBody()
    {
        m_idle.touch();
        if (m_parser.is_done()) return bodyRead();
        auto self = shared_from_this();
        http::async_read_some(m_stream, m_buffer, m_parser, [self](beast::error_code ec, size_t) {
            if (ec == http::error::body_limit) {
                HttpResponse res;
                self->m_tracker.refuseTooLarge(res);
                return self->send(res, false);
            }
            if (ec) return self->cut();
            self->readBody();
        });
    }

    void readHalf()
    {
        if (m_parser.is_done() || m_parser.get().body().size() >= m_head.contentLength / 2) return cut();
        auto self = shared_from_this();
        http::async_read_some(m_stream, m_buffer, m_parser, [self](beast::error_code ec, size_t) {
            if (ec) return self->cut();
            self->m_idle.touch();
            self->readHalf();
        });
    }

    void bodyRead()
    {
        HttpResponse res;
        bool dropAfterHead = false;
        m_tracker.answer(m_head, m_parser.get().body(), res, dropAfterHead);
        if (res.silent) {
            // Never answers; the client's own time-out or close ends the connection.
            m_idle.stop();
            return waitForClose();
        }
        send(res, dropAfterHead);
    }

    void send(const HttpResponse& res, bool dropAfterHead)
    {
        m_out = WebApi::replyHead(res, res.body.size());
        m_out += dropAfterHead ? res.body.substr(0, res.body.size() / 2) : res.body;
        auto self = shared_from_this();
        asio::async_write(m_stream, asio::buffer(m_out), [self, dropAfterHead](beast::error_code, size_t) {
            if (dropAfterHead) return self->cut();
            self->m_stream.async_shutdown([self](beast::error_code) {
                beast::error_code ignored;
                self->m_stream.next_layer().close(ignored);
            });
        });
    }

    void waitForClose()
    {
        auto self = shared_from_this();
        m_stream.async_read_some(asio::buffer(m_sink), [self](beast::error_code ec, size_t) {
            if (!ec) self->waitForClose();
        });
    }

    // Ends the TCP connection without a TLS close.
    void cut()
    {
        beast::error_code ignored;
        m_stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.next_layer().close(ignored);
    }

    asio::ssl::stream<tcp::socket> m_stream;
    IssueTracker& m_tracker;
    IdleTimer m_idle;
    std::chrono::milliseconds m_idleLimit;
    beast::flat_buffer m_buffer;
    http::request_parser<http::string_body> m_parser;
    IssueTracker::Head m_head;
    std::string m_out;
    char m_sink[4096];
};

} // namespace

IssueTracker::IssueTracker(Server& server, Settings settings)
    : m_server(server),
      m_settings(std::move(settings)),
      m_listener(server.io(), server.options().host, m_settings.port, "issue tracker", server.options().acceptBackoff,
                 [this](tcp::socket s) { std::make_shared<Connection>(std::move(s), m_server, *this)->start(); })
{
    m_server.store().execScript(kSchema);
}

IssueTracker::~IssueTracker() = default;

std::string basicAuthorization(const std::string& user, const std::string& key)
{
    std::string plain = user + ":" + key;
    std::string out(4 * ((plain.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    out.resize(static_cast<size_t>(n));
    return "Basic " + out;
}

std::shared_ptr<IssueTracker> install(Server& server, Settings settings)
{
    return std::make_shared<IssueTracker>(server, std::move(settings));
}

template <class F>
auto IssueTracker::onIo(F&& fn) const -> decltype(fn())
{
    return m_server.call(std::forward<F>(fn));
}

std::string IssueTracker::baseUrl() const
{
    return "https://" + m_server.options().host + ":" + std::to_string(port());
}

void IssueTracker::setNextUpload(UploadKnob knob, int count)
{
    onIo([&] {
        m_uploadKnob = knob;
        m_uploadCount = count;
    });
}

void IssueTracker::setNextIssue(IssueKnob knob, int count)
{
    onIo([&] {
        m_issueKnob = knob;
        m_issueCount = count;
    });
}

void IssueTracker::setUploadLimit(uint64_t bytes)
{
    onIo([&] { m_settings.uploadLimit = bytes; });
}

std::vector<std::string> IssueTracker::requestLog() const
{
    return onIo([&] { return m_log; });
}

std::vector<IssueTracker::Upload> IssueTracker::uploads() const
{
    return onIo([&] {
        std::vector<Upload> out;
        for (auto& row :
             m_server.store().query("SELECT id, token, bytes, authorization FROM tracker_uploads ORDER BY id"))
            out.push_back({Store::integer(row[0]), Store::text(row[1]), Store::text(row[2]), Store::text(row[3])});
        return out;
    });
}

std::vector<IssueTracker::Issue> IssueTracker::issues() const
{
    return onIo([&] {
        std::vector<Issue> out;
        Store& st = m_server.store();
        for (auto& row : st.query("SELECT id, body, tokens FROM tracker_issues ORDER BY id")) {
            Issue issue{Store::integer(row[0]), Store::text(row[1]), {}};
            for (const auto& token : Json::parse(Store::text(row[2]))) {
                auto up = st.query("SELECT id, token, bytes, authorization FROM tracker_uploads WHERE token = ?",
                                   {token.get<std::string>()});
                if (!up.empty())
                    issue.uploads.push_back({Store::integer(up[0][0]), Store::text(up[0][1]), Store::text(up[0][2]),
                                             Store::text(up[0][3])});
            }
            out.push_back(std::move(issue));
        }
        return out;
    });
}

bool IssueTracker::authorized(const Head& head, HttpResponse& res) const
{
    std::string expected = basicAuthorization(m_settings.user, m_settings.key);
    if (WebApi::constantTimeEqual(head.authorization, expected)) return true;
    errors(res, 401, {"Unauthorized"});
    res.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Redmine API\"");
    return false;
}

size_t IssueTracker::requestsEnded() const
{
    return onIo([&] { return m_ended; });
}

IssueTracker::BodyPlan IssueTracker::planBody(const Head& head, HttpResponse& res)
{
    BodyPlan plan = planBodyOf(head, res);
    if (plan != BodyPlan::Read) ++m_ended;
    return plan;
}

IssueTracker::BodyPlan IssueTracker::planBodyOf(const Head& head, HttpResponse& res)
{
    m_log.push_back(head.method + " " + head.path);
    bool upload = head.path == "/uploads.json";
    if (head.method != "POST" || (!upload && head.path != "/issues.json")) {
        errors(res, 404, {"Not found"});
        return BodyPlan::RefuseBefore;
    }
    if (!authorized(head, res)) return BodyPlan::RefuseBefore;
    if (!upload)
        return head.contentLength > kIssueLimit ? (errors(res, 413, {"Too large"}), BodyPlan::RefuseBefore)
                                                : BodyPlan::Read;
    if (mediaType(head.contentType) != "application/octet-stream") {
        errors(res, 406, {"Content-Type must be application/octet-stream"});
        return BodyPlan::RefuseBefore;
    }
    UploadKnob knob = m_uploadCount > 0 ? m_uploadKnob : UploadKnob::None;
    if (knob == UploadKnob::Refuse413BeforeBody || head.contentLength > m_settings.uploadLimit) {
        if (knob == UploadKnob::Refuse413BeforeBody) --m_uploadCount;
        errors(res, 413, {"This file cannot be uploaded because it exceeds the maximum allowed file size"});
        return BodyPlan::RefuseBefore;
    }
    if (knob == UploadKnob::CloseMidBody) {
        --m_uploadCount;
        return BodyPlan::CloseMidBody;
    }
    return BodyPlan::Read;
}

uint64_t IssueTracker::bodyLimit(const Head& head) const
{
    return head.path == "/uploads.json" ? m_settings.uploadLimit : kIssueLimit;
}

void IssueTracker::refuseTooLarge(HttpResponse& res)
{
    ++m_ended;
    errors(res, 413, {"This file cannot be uploaded because it exceeds the maximum allowed file size"});
}

void IssueTracker::answer(const Head& head, const std::string& body, HttpResponse& res, bool& dropAfterHead)
{
    ++m_ended;
    if (head.path == "/uploads.json")
        answerUpload(head, body, res, dropAfterHead);
    else
        answerIssue(head, body, res);
}

void IssueTracker::answerUpload(const Head& head, const std::string& body, HttpResponse& res, bool& dropAfterHead)
{
    UploadKnob knob = UploadKnob::None;
    if (m_uploadCount > 0) {
        knob = m_uploadKnob;
        --m_uploadCount;
    }
    switch (knob) {
    case UploadKnob::Refuse413AfterBody:
        return errors(res, 413, {"This file cannot be uploaded because it exceeds the maximum allowed file size"});
    case UploadKnob::Status500: return errors(res, 500, {"Internal error"});
    case UploadKnob::EmptyObject: return res.json(201, "{}");
    case UploadKnob::UploadNoToken: return res.json(201, "{\"upload\":{}}");
    case UploadKnob::NotJson: return res.json(201, "<html>created</html>");
    case UploadKnob::Silence: res.silent = true; return;
    default: break;
    }
    Store& st = m_server.store();
    std::string token = "pending." + WebApi::randomHex(8);
    st.exec("INSERT INTO tracker_uploads(token, bytes, authorization) VALUES(?, ?, ?)",
            {token, body, head.authorization});
    int64_t id = st.lastInsertId();
    token = std::to_string(id) + "." + WebApi::randomHex(16);
    st.exec("UPDATE tracker_uploads SET token = ? WHERE id = ?", {token, id});
    res.json(201, Json{{"upload", {{"id", id}, {"token", token}}}}.dump());
    dropAfterHead = knob == UploadKnob::HeadThenDrop;
}

void IssueTracker::answerIssue(const Head& head, const std::string& body, HttpResponse& res)
{
    IssueKnob knob = IssueKnob::None;
    if (m_issueCount > 0) {
        knob = m_issueKnob;
        --m_issueCount;
    }
    switch (knob) {
    case IssueKnob::Status401: return errors(res, 401, {"Unauthorized"});
    case IssueKnob::Status403: return errors(res, 403, {"Forbidden"});
    case IssueKnob::Status404: return errors(res, 404, {"Not found"});
    case IssueKnob::Status422: return errors(res, 422, {"Subject cannot be blank"});
    case IssueKnob::Status500: return errors(res, 500, {"Internal error"});
    default: break;
    }
    if (mediaType(head.contentType) != "application/json")
        return errors(res, 422, {"Content-Type must be application/json"});
    Json doc = parseClientJson<Json>(body);
    if (!doc.is_object() || !doc.contains("issue") || !doc["issue"].is_object()) return errors(res, 422, {"No issue"});
    const Json& issue = doc["issue"];
    std::vector<std::string> problems;
    const std::pair<const char*, int> ids[] = {{"tracker_id", 1},
                                               {"status_id", 1},
                                               {"assigned_to_id", 6},
                                               {"priority_id", 2},
                                               {"project_id", 1}};
    for (const auto& [name, value] : ids) {
        if (!issue.contains(name) || !issue[name].is_number_integer() || issue[name].get<int64_t>() != value)
            problems.push_back(std::string(name) + " is invalid");
    }
    Store& st = m_server.store();
    Json tokens = Json::array();
    if (!issue.contains("uploads") || !issue["uploads"].is_array()) {
        problems.push_back("uploads is invalid");
    } else {
        for (const auto& up : issue["uploads"]) {
            std::string token = up.is_object() && up.contains("token") && up["token"].is_string()
                                    ? up["token"].get<std::string>()
                                    : std::string();
            auto rows = st.query("SELECT issue FROM tracker_uploads WHERE token = ?", {token});
            if (rows.empty() || !std::holds_alternative<std::nullptr_t>(rows[0][0]))
                problems.push_back("Attachment token " + token + " is invalid");
            tokens.push_back(token);
        }
    }
    if (!problems.empty()) return errors(res, 422, problems);
    st.exec("INSERT INTO tracker_issues(id, body, tokens) SELECT COALESCE(MAX(id) + 1, ?), ?, ? FROM tracker_issues",
            {m_settings.firstIssueId, body, tokens.dump()});
    int64_t id = st.lastInsertId();
    for (const auto& token : tokens)
        st.exec("UPDATE tracker_uploads SET issue = ? WHERE token = ?", {id, token.get<std::string>()});
    if (knob == IssueKnob::WithoutIssue) return res.json(201, "{}");
    res.json(201,
             Json{{"issue", {{"id", id}, {"project", {{"id", 1}}}, {"subject", issue.value("subject", "")}}}}.dump());
}

} // namespace DevService::Tracker
