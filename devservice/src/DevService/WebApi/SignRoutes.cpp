#include "DevService/WebApi/SignRoutes.h"

#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "Utils/WireEnum.h"

#include <algorithm>
#include <cctype>

namespace DevService::WebApi {

namespace {

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_sign_requests(
  id TEXT PRIMARY KEY, subscription_id INTEGER NOT NULL, title TEXT NOT NULL, created INTEGER NOT NULL,
  state INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_sign_templates(
  id TEXT PRIMARY KEY, subscription_id INTEGER NOT NULL, title TEXT NOT NULL, roles TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS webapi_sign_seeded(subscription_id INTEGER PRIMARY KEY);
)SQL";

// A request's stored state; the seeded requests take them in turn.
enum class SignState : int64_t { Awaiting = 0, Complete = 1, Declined = 2, Failed = 3 };

TK_WIRE_ENUM(SignState)

constexpr int64_t kPageSizeMax = 100;
constexpr int64_t kFirstCreated = 1767225600; // 2026-01-01

void apiError(Storage::Reply& res, int status, const std::string& name, const std::string& message)
{
    reply(res, status, {{"error", {{"error_msg", message}, {"error_name", name}}}});
}

// A positive decimal query value, or fallback when absent; none when malformed.
std::optional<int64_t> number(const HttpRequest& req, const char* key, int64_t fallback)
{
    auto it = req.query.find(key);
    if (it == req.query.end()) return fallback;
    auto v = decimal(it->second);
    if (!v || *v == 0 || *v > 1000000) return std::nullopt;
    return static_cast<int64_t>(*v);
}

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A one-page PDF document that names its title.
std::string pdfOf(const std::string& id, const std::string& title)
{
    std::string safe;
    for (char c : title) safe += (c == '(' || c == ')' || c == '\\' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    const std::string text = "BT /F1 12 Tf 72 720 Td (" + safe + ") Tj ET";
    return "%PDF-1.4\n% " + id +
           "\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
           "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
           "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >> endobj\n"
           "4 0 obj << /Length " +
           std::to_string(text.size()) + " >> stream\n" + text +
           "\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
}

} // namespace

SignRoutes::SignRoutes(Server& server, std::string webUrl) : m_server(server), m_webUrl(std::move(webUrl))
{
    m_server.store().execScript(kSchema);
}

bool SignRoutes::handles(const std::string& path)
{
    return path.rfind("/v3/", 0) == 0;
}

void SignRoutes::seed(int64_t account)
{
    Store& st = m_server.store();
    if (!st.query("SELECT 1 FROM webapi_sign_seeded WHERE subscription_id = ?", {account}).empty()) return;
    st.exec("INSERT INTO webapi_sign_seeded(subscription_id) VALUES(?)", {account});
    for (int i = 1; i <= kSeedRequests; ++i) addRequest(account, "Agreement " + std::to_string(i));
    const char* titles[kSeedTemplates] = {"Mutual NDA", "Service agreement", "Offer letter"};
    const char* roles[kSeedTemplates] = {R"([{"name":"Client","order":0},{"name":"Provider","order":1}])",
                                         R"([{"name":"Customer","order":0}])", R"([{"name":"Candidate","order":0}])"};
    for (int i = 0; i < kSeedTemplates; ++i)
        st.exec("INSERT INTO webapi_sign_templates(id, subscription_id, title, roles) VALUES(?, ?, ?, ?)",
                {randomHex(20), account, std::string(titles[i]), std::string(roles[i])});
}

std::string SignRoutes::addRequest(int64_t account, const std::string& title)
{
    return m_server.call([&] {
        Store& st = m_server.store();
        const int64_t n = Store::integer(st.query("SELECT COUNT(*) FROM webapi_sign_requests WHERE subscription_id = ?",
                                                  {account})[0][0]);
        const std::string id = randomHex(20);
        // States in turn: awaiting, complete, declined, failed.
        st.exec("INSERT INTO webapi_sign_requests(id, subscription_id, title, created, state) VALUES(?, ?, ?, ?, ?)",
                {id, account, title, kFirstCreated + n * 86400, n % 4});
        return id;
    });
}

void SignRoutes::answer(int64_t account, const HttpRequest& req, Storage::Reply& res)
{
    if (req.method != "GET") return apiError(res, 405, "method_not_supported", "Method not supported");
    const std::string& p = req.path;
    if (p == "/v3/signature_request/list") return listRequests(account, req, res);
    if (p == "/v3/template/list") return listTemplates(account, req, res);
    for (const auto& [prefix, isTemplate] :
         {std::pair{"/v3/signature_request/files/", false}, std::pair{"/v3/template/files/", true}}) {
        const std::string pre = prefix;
        if (p.rfind(pre, 0) == 0 && p.size() > pre.size()) return file(account, isTemplate, p.substr(pre.size()), res);
    }
    apiError(res, 404, "not_found", "Not found");
}

namespace {

Json listInfo(int64_t page, int64_t pageSize, int64_t total)
{
    const int64_t pages = std::max<int64_t>(1, (total + pageSize - 1) / pageSize);
    return {{"page", page}, {"num_pages", pages}, {"num_results", total}, {"page_size", pageSize}};
}

} // namespace

void SignRoutes::listRequests(int64_t account, const HttpRequest& req, Storage::Reply& res)
{
    auto page = number(req, "page", 1);
    auto size = number(req, "page_size", 20);
    if (!page || !size || *size > kPageSizeMax) return apiError(res, 400, "bad_request", "Invalid page or page_size");
    auto rows = m_server.store().query("SELECT id, title, created, state FROM webapi_sign_requests "
                                       "WHERE subscription_id = ? ORDER BY created DESC, id",
                                       {account});
    Json list = Json::array();
    const int64_t total = static_cast<int64_t>(rows.size());
    for (int64_t i = (*page - 1) * *size; i < std::min(total, *page * *size); ++i) {
        const auto& r = rows[static_cast<size_t>(i)];
        const int64_t state = Store::integer(r[3]);
        const std::string id = Store::text(r[0]);
        Json signers = Json::array({{{"signer_name", "Signer One"},
                                     {"signer_email_address", "one@devservice.invalid"},
                                     {"status_code", state == SignState::Complete   ? "signed"
                                                     : state == SignState::Declined ? "declined"
                                                                                    : "awaiting_signature"}},
                                    {{"signer_name", "Signer Two"},
                                     {"signer_email_address", "two@devservice.invalid"},
                                     {"status_code", state == SignState::Complete ? "signed" : "awaiting_signature"}}});
        list.push_back({{"signature_request_id", id},
                        {"title", Store::text(r[1])},
                        {"requester_email_address", "user" + std::to_string(account) + "@devservice.invalid"},
                        {"created_at", Store::integer(r[2])},
                        {"is_complete", state == SignState::Complete},
                        {"is_declined", state == SignState::Declined},
                        {"has_error", state == SignState::Failed},
                        {"details_url", state == SignState::Awaiting ? Json(nullptr) : Json(m_webUrl + "/" + id)},
                        {"signatures", signers}});
    }
    reply(res, 200, {{"signature_requests", list}, {"list_info", listInfo(*page, *size, total)}});
}

void SignRoutes::listTemplates(int64_t account, const HttpRequest& req, Storage::Reply& res)
{
    auto page = number(req, "page", 1);
    auto size = number(req, "page_size", 20);
    if (!page || !size || *size > kPageSizeMax) return apiError(res, 400, "bad_request", "Invalid page or page_size");
    auto q = req.query.find("query");
    const std::string query = lower(q == req.query.end() ? std::string() : q->second);
    auto rows = m_server.store().query(
        "SELECT id, title, roles FROM webapi_sign_templates WHERE subscription_id = ? ORDER BY title", {account});
    std::vector<Store::Row> hits;
    for (auto& r : rows)
        if (query.empty() || lower(Store::text(r[1])).find(query) != std::string::npos) hits.push_back(r);
    Json list = Json::array();
    const int64_t total = static_cast<int64_t>(hits.size());
    for (int64_t i = (*page - 1) * *size; i < std::min(total, *page * *size); ++i) {
        const auto& r = hits[static_cast<size_t>(i)];
        list.push_back({{"template_id", Store::text(r[0])},
                        {"title", Store::text(r[1])},
                        {"signer_roles", Json::parse(Store::text(r[2]))}});
    }
    reply(res, 200, {{"templates", list}, {"list_info", listInfo(*page, *size, total)}});
}

void SignRoutes::file(int64_t account, bool isTemplate, const std::string& id, Storage::Reply& res)
{
    auto rows = m_server.store().query(std::string("SELECT title FROM ") +
                                           (isTemplate ? "webapi_sign_templates" : "webapi_sign_requests") +
                                           " WHERE subscription_id = ? AND id = ?",
                                       {account, id});
    if (rows.empty()) return apiError(res, 404, "not_found", "Not found");
    res.status = 200;
    res.contentType = "application/pdf";
    res.body = pdfOf(id, Store::text(rows[0][0]));
}

} // namespace DevService::WebApi
