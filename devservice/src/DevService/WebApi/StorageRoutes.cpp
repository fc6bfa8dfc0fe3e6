// Storage side of DevService::WebApi::Module: multipart uploads, file information polls and the
// uploaded content.
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/Multipart.h"

#include <array>

namespace DevService::WebApi {

namespace {

constexpr std::array<const char*, 13> kResourceTypes = {
    "avatar",         "broadcast_resource",  "contact_avatar",      "meeting_resource",
    "conference_moh", "conference_greeting", "softphone_voicemail", "group_avatar",
    "ivr_welcome",    "ivr_special",         "ivr_options",         "user_generated_content",
    "unknown"};

// The last path component of a client-given file name, without control characters.
std::string bareName(const std::string& name)
{
    std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    std::string out;
    for (char c : base)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out == "." || out == ".." ? std::string() : out;
}

} // namespace

void Module::upload(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    auto rt = req.query.find("resource_type");
    bool known = false;
    for (const char* t : kResourceTypes) known = known || (rt != req.query.end() && rt->second == t);
    if (!known) return fail(res, 200, 1, "unknown resource_type");
    if (req.body.size() > m_settings.maxUploadBytes) return fail(res, 413, 413, "file too large");
    std::string boundary = multipartBoundary(req.header("content-type"));
    auto parts = parseMultipart(req.body, boundary);
    if (!parts) return fail(res, 400, 400, "malformed multipart body", "invalid_request");
    const MultipartPart* data = nullptr;
    for (const auto& p : *parts)
        if (p.name == "data") data = &p;
    if (!data) return fail(res, 400, 400, "no part named data", "invalid_request");
    auto fn = req.query.find("filename");
    std::string name = bareName(fn != req.query.end() ? fn->second : data->filename);
    std::string id = randomHex(16);
    uint32_t polls = m_settings.uploadUrlAfterPolls;
    m_server.store().exec("INSERT INTO webapi_files(id, subscription_id, resource_type, filename, content, polls_left, "
                          "created) VALUES(?, ?, ?, ?, ?, ?, ?)",
                          {id, caller->subscriptionId, rt->second, name, data->data, int64_t(polls),
                           static_cast<int64_t>(now())});
    Json file{{"id", id}};
    if (polls == 0) file["url"] = m_server.baseUrl() + m_settings.basePath + "/storage/content/" + id;
    reply(res, 200, {{"retcode", 0}, {"file", file}});
}

void Module::fileInfo(const HttpRequest& req, HttpResponse& res)
{
    auto caller = checkBearer(req, res);
    if (!caller) return;
    Store& st = m_server.store();
    const std::string& id = req.params.at(0);
    auto rows = st.query("SELECT polls_left FROM webapi_files WHERE id = ? AND subscription_id = ?",
                         {id, caller->subscriptionId});
    if (rows.empty()) return fail(res, 404, 1, "file not found");
    int64_t left = Store::integer(rows[0][0]);
    if (left > 0) st.exec("UPDATE webapi_files SET polls_left = ? WHERE id = ?", {--left, id});
    Json file{{"id", id}};
    if (left == 0) file["url"] = m_server.baseUrl() + m_settings.basePath + "/storage/content/" + id;
    reply(res, 200, {{"retcode", 0}, {"file", file}});
}

void Module::fileContent(const HttpRequest& req, HttpResponse& res)
{
    // The 128-bit random id is the capability: content links are shareable like any storage URL.
    auto rows = m_server.store().query("SELECT content, polls_left FROM webapi_files WHERE id = ?", {req.params.at(0)});
    if (rows.empty() || Store::integer(rows[0][1]) > 0) return fail(res, 404, 1, "file not found");
    res.status = 200;
    res.contentType = "application/octet-stream";
    res.body = Store::text(rows[0][0]);
}

} // namespace DevService::WebApi
