#include "DevService/WebApi/CloudFileRoutes.h"
#include "DevService/JsonDepth.h"

#include "DevService/WebApi/Crypto.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace DevService::WebApi {

namespace {

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS webapi_cloud_files(
  id TEXT PRIMARY KEY, subscription_id INTEGER NOT NULL, parent_lower TEXT NOT NULL, path_lower TEXT NOT NULL,
  path_display TEXT NOT NULL, name TEXT NOT NULL, folder INTEGER NOT NULL, size INTEGER NOT NULL DEFAULT 0,
  modified TEXT NOT NULL DEFAULT '', link TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX IF NOT EXISTS webapi_cloud_files_path ON webapi_cloud_files(subscription_id, path_lower);
)SQL";

const char* kColumns = "id, path_lower, path_display, name, folder, size, modified, link";
enum Col { cId, cLower, cDisplay, cName, cFolder, cSize, cModified, cLink };

// The smallest baseline JPEG: one grey pixel.
const unsigned char kJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02, 0x02, 0x03,
    0x03, 0x03, 0x03, 0x04, 0x06, 0x04, 0x04, 0x04, 0x04, 0x04, 0x08, 0x06, 0x06, 0x05, 0x06, 0x09, 0x08, 0x0A,
    0x0A, 0x09, 0x08, 0x09, 0x09, 0x0A, 0x0C, 0x0F, 0x0C, 0x0A, 0x0B, 0x0E, 0x0B, 0x09, 0x09, 0x0D, 0x11, 0x0D,
    0x0E, 0x0F, 0x10, 0x10, 0x11, 0x10, 0x0A, 0x0C, 0x12, 0x13, 0x12, 0x10, 0x13, 0x0F, 0x10, 0x10, 0x10, 0xFF,
    0xC9, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xCC, 0x00, 0x06, 0x00, 0x10,
    0x10, 0x05, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0xD2, 0xCF, 0x20, 0xFF, 0xD9};

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "/a/b" -> "/a", "/a" -> "" (the root).
std::string parentOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// A path as "/seg/seg" (the root ""), no empty, "." or ".." segment and no NUL; none when malformed.
std::optional<std::string> normalPath(const std::string& text)
{
    if (text.empty() || text == "/") return std::string();
    if (text[0] != '/' || text.find('\0') != std::string::npos) return std::nullopt;
    std::string path = text;
    if (path.back() == '/') path.pop_back();
    size_t at = 1;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string seg = path.substr(at, end - at);
        if (seg.empty() || seg == "." || seg == "..") return std::nullopt;
        at = end + 1;
    }
    return path;
}

std::string utcNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

void apiError(Storage::Reply& res, int status, const std::string& summary, const std::string& tag)
{
    reply(res, status, {{"error_summary", summary}, {"error", {{".tag", tag}}}});
}

void badInput(Storage::Reply& res, const std::string& why)
{
    res.status = 400;
    res.contentType = "text/plain; charset=utf-8";
    res.body = "Error in call to API function: " + why;
}

std::string htmlEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string percentEncoded(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool isImageName(const std::string& name)
{
    const auto dot = name.rfind('.');
    const std::string ext = lower(dot == std::string::npos ? name : name.substr(dot + 1));
    for (const char* e : {"jpg", "jpeg", "png", "gif", "webp", "bmp", "heif"})
        if (ext == e) return true;
    return false;
}

} // namespace

CloudFileRoutes::CloudFileRoutes(Server& server, std::string linkBase, size_t pageSize)
    : m_server(server), m_linkBase(std::move(linkBase)), m_pageSize(pageSize)
{
    m_server.store().execScript(kSchema);
    std::filesystem::create_directories(contentPath(""));
}

std::string CloudFileRoutes::contentPath(const std::string& id) const
{
    // Ids are "id:" and hex digits of our own making.
    return m_server.options().dataDir + "/cloud-files/" + (id.size() > 3 ? id.substr(3) : std::string());
}

bool CloudFileRoutes::handles(const std::string& path)
{
    return path.rfind("/2/", 0) == 0;
}

void CloudFileRoutes::answer(int64_t account, const HttpRequest& req, Storage::Reply& res)
{
    if (req.method != "POST") return apiError(res, 405, "method_not_allowed/", "other");
    const std::string& p = req.path;
    const bool content = p == "/2/files/upload" || p == "/2/files/get_thumbnail_v2";
    Json arg;
    if (content) {
        const std::string header = req.header("dropbox-api-arg");
        for (unsigned char c : header)
            if (c > 0x7e || (c < 0x20 && c != '\t'))
                return badInput(res, "HTTP header \"Dropbox-API-Arg\": could not decode input as JSON");
        arg = parseClientJson<Json>(header);
    } else {
        arg = parseClientJson<Json>(req.body);
    }
    if (!arg.is_object()) return badInput(res, "could not decode input as JSON");
    if (p == "/2/files/list_folder") return listFolder(account, arg, res);
    if (p == "/2/files/list_folder/continue") return next(account, arg, false, res);
    if (p == "/2/files/search_v2") return search(account, arg, res);
    if (p == "/2/files/search/continue_v2") return next(account, arg, true, res);
    if (p == "/2/files/delete_v2") return remove(account, arg, res);
    if (p == "/2/files/create_folder_v2") return createFolder(account, arg, res);
    if (p == "/2/sharing/list_shared_links") return listLinks(account, arg, res);
    if (p == "/2/sharing/create_shared_link_with_settings") return createLink(account, arg, res);
    if (p == "/2/files/get_thumbnail_v2") return thumbnail(account, arg, res);
    if (p == "/2/files/upload") return upload(account, arg, req.body, res);
    apiError(res, 404, "unknown_endpoint/", "other");
}

std::optional<CloudFileRoutes::Row> CloudFileRoutes::resolve(int64_t account, const std::string& pathOrId)
{
    std::vector<Row> rows;
    if (pathOrId.rfind("id:", 0) == 0) {
        rows = m_server.store().query(std::string("SELECT ") + kColumns +
                                          " FROM webapi_cloud_files WHERE subscription_id = ? AND id = ?",
                                      {account, pathOrId});
    } else if (auto path = normalPath(pathOrId); path && !path->empty()) {
        rows = m_server.store().query(std::string("SELECT ") + kColumns +
                                          " FROM webapi_cloud_files WHERE subscription_id = ? AND path_lower = ?",
                                      {account, lower(*path)});
    }
    if (rows.empty()) return std::nullopt;
    return rows[0];
}

Json CloudFileRoutes::metadata(const Row& row, bool tagged) const
{
    Json m = Json::object();
    const bool folder = Store::integer(row[cFolder]) != 0;
    if (tagged) m[".tag"] = folder ? "folder" : "file";
    m["name"] = Store::text(row[cName]);
    m["id"] = Store::text(row[cId]);
    m["path_lower"] = Store::text(row[cLower]);
    m["path_display"] = Store::text(row[cDisplay]);
    if (!folder) {
        m["client_modified"] = Store::text(row[cModified]);
        m["server_modified"] = Store::text(row[cModified]);
        m["rev"] = Store::text(row[cId]).substr(3);
        m["size"] = Store::integer(row[cSize]);
        m["is_downloadable"] = true;
    }
    return m;
}

Json CloudFileRoutes::linkJson(const Row& row) const
{
    const bool folder = Store::integer(row[cFolder]) != 0;
    return {
        {".tag", folder ? "folder" : "file"},
        {"url", m_linkBase + "/s/" + Store::text(row[cLink]) + "/" + percentEncoded(Store::text(row[cName])) + "?dl=0"},
        {"id", Store::text(row[cId])},
        {"name", Store::text(row[cName])},
        {"path_lower", Store::text(row[cLower])},
        {"link_permissions", {{"resolved_visibility", {{".tag", "public"}}}, {"can_revoke", true}}}};
}

void CloudFileRoutes::listFolder(int64_t account, const Json& arg, Storage::Reply& res)
{
    auto path = normalPath(textOf(arg, "path"));
    if (!path) return apiError(res, 409, "path/malformed_path/", "path");
    if (!path->empty()) {
        auto folder = resolve(account, *path);
        if (!folder) return apiError(res, 409, "path/not_found/", "path");
        if (!Store::integer((*folder)[cFolder])) return apiError(res, 409, "path/not_folder/", "path");
    }
    const std::string id = randomHex(12);
    page(id, Cursor{account, false, lower(*path), 0}, res);
}

void CloudFileRoutes::search(int64_t account, const Json& arg, Storage::Reply& res)
{
    const std::string query = lower(textOf(arg, "query"));
    if (query.empty()) return apiError(res, 409, "path/malformed_path/", "path");
    page(randomHex(12), Cursor{account, true, query, 0}, res);
}

void CloudFileRoutes::next(int64_t account, const Json& arg, bool search, Storage::Reply& res)
{
    auto it = m_cursors.find(textOf(arg, "cursor"));
    if (it == m_cursors.end() || it->second.account != account || it->second.search != search)
        return apiError(res, 409, "reset/", "reset");
    Cursor c = it->second;
    const std::string id = it->first;
    m_cursors.erase(it);
    page(id, c, res);
}

void CloudFileRoutes::page(const std::string& cursorId, Cursor cursor, Storage::Reply& res)
{
    std::vector<Row> rows;
    if (cursor.search) {
        rows = m_server.store().query(std::string("SELECT ") + kColumns +
                                          " FROM webapi_cloud_files WHERE subscription_id = ? AND "
                                          "instr(lower(name), ?) > 0 ORDER BY path_lower",
                                      {cursor.account, cursor.key});
    } else {
        rows = m_server.store().query(std::string("SELECT ") + kColumns +
                                          " FROM webapi_cloud_files WHERE subscription_id = ? AND parent_lower = ? "
                                          "ORDER BY lower(name)",
                                      {cursor.account, cursor.key});
    }
    Json entries = Json::array();
    const size_t end = std::min(rows.size(), cursor.offset + m_pageSize);
    for (size_t i = cursor.offset; i < end; ++i) {
        if (cursor.search)
            entries.push_back({{"match_type", {{".tag", "filename"}}},
                               {"metadata", {{".tag", "metadata"}, {"metadata", metadata(rows[i], true)}}}});
        else
            entries.push_back(metadata(rows[i], true));
    }
    const bool more = end < rows.size();
    cursor.offset = end;
    if (m_cursors.size() > 10000) m_cursors.clear();
    Json out = Json::object();
    if (cursor.search) {
        out["matches"] = entries;
        out["has_more"] = more;
        if (more) out["cursor"] = cursorId;
    } else {
        out["entries"] = entries;
        out["cursor"] = cursorId;
        out["has_more"] = more;
    }
    if (more || !cursor.search) m_cursors[cursorId] = cursor;
    reply(res, 200, out);
}

void CloudFileRoutes::remove(int64_t account, const Json& arg, Storage::Reply& res)
{
    auto row = resolve(account, textOf(arg, "path"));
    if (!row) return apiError(res, 409, "path_lookup/not_found/", "path_lookup");
    const std::string prefix = Store::text((*row)[cLower]) + "/";
    Store& st = m_server.store();
    auto doomed = st.query("SELECT id FROM webapi_cloud_files WHERE subscription_id = ? AND (id = ? OR "
                           "substr(path_lower, 1, length(?)) = ?)",
                           {account, Store::text((*row)[cId]), prefix, prefix});
    for (const auto& d : doomed) {
        std::error_code ignored;
        std::filesystem::remove(contentPath(Store::text(d[0])), ignored);
        st.exec("DELETE FROM webapi_cloud_files WHERE id = ?", {Store::text(d[0])});
    }
    reply(res, 200, {{"metadata", metadata(*row, true)}});
}

void CloudFileRoutes::ensureFolders(int64_t account, const std::string& displayPath)
{
    if (displayPath.empty() || resolve(account, displayPath)) return;
    ensureFolders(account, parentOf(displayPath));
    m_server.store().exec("INSERT INTO webapi_cloud_files(id, subscription_id, parent_lower, path_lower, path_display, "
                          "name, folder) VALUES(?, ?, ?, ?, ?, ?, 1)",
                          {"id:" + randomHex(8), account, lower(parentOf(displayPath)), lower(displayPath), displayPath,
                           displayPath.substr(displayPath.rfind('/') + 1)});
}

void CloudFileRoutes::createFolder(int64_t account, const Json& arg, Storage::Reply& res)
{
    auto path = normalPath(textOf(arg, "path"));
    if (!path || path->empty()) return apiError(res, 409, "path/malformed_path/", "path");
    if (resolve(account, *path)) return apiError(res, 409, "path/conflict/folder/", "path");
    ensureFolders(account, *path);
    reply(res, 200, {{"metadata", metadata(*resolve(account, *path), false)}});
}

void CloudFileRoutes::listLinks(int64_t account, const Json& arg, Storage::Reply& res)
{
    auto row = resolve(account, textOf(arg, "path"));
    if (!row) return apiError(res, 409, "path/not_found/", "path");
    Json links = Json::array();
    if (!Store::text((*row)[cLink]).empty()) links.push_back(linkJson(*row));
    reply(res, 200, {{"links", links}, {"has_more", false}});
}

void CloudFileRoutes::createLink(int64_t account, const Json& arg, Storage::Reply& res)
{
    auto row = resolve(account, textOf(arg, "path"));
    if (!row) return apiError(res, 409, "path/not_found/", "path");
    if (!Store::text((*row)[cLink]).empty()) {
        reply(res, 409,
              {{"error_summary", "shared_link_already_exists/"},
               {"error", {{".tag", "shared_link_already_exists"}, {"metadata", linkJson(*row)}}}});
        return;
    }
    (*row)[cLink] = randomHex(10);
    m_server.store().exec("UPDATE webapi_cloud_files SET link = ? WHERE id = ?",
                          {Store::text((*row)[cLink]), Store::text((*row)[cId])});
    reply(res, 200, linkJson(*row));
}

void CloudFileRoutes::thumbnail(int64_t account, const Json& arg, Storage::Reply& res)
{
    std::string target;
    if (auto it = arg.find("resource"); it != arg.end() && it->is_object()) target = textOf(*it, "path");
    auto row = resolve(account, target);
    if (!row) return apiError(res, 409, "path/not_found/", "path");
    if (Store::integer((*row)[cFolder]) || !isImageName(Store::text((*row)[cName])))
        return apiError(res, 409, "unsupported_extension/", "unsupported_extension");
    res.status = 200;
    res.contentType = "image/jpeg";
    res.headers.emplace_back("Dropbox-API-Result", metadata(*row, false).dump(-1, ' ', true));
    res.body.assign(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg);
}

void CloudFileRoutes::upload(int64_t account, const Json& arg, const std::string& bytes, Storage::Reply& res)
{
    auto path = normalPath(textOf(arg, "path"));
    if (!path || path->empty()) return apiError(res, 409, "path/malformed_path/", "path");
    const bool autorename = arg.value("autorename", false);
    std::string target = *path;
    if (resolve(account, target)) {
        if (!autorename) return apiError(res, 409, "path/conflict/file/", "path");
        const std::string name = target.substr(target.rfind('/') + 1);
        const auto dot = name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string ext = stem.size() == name.size() ? std::string() : name.substr(dot);
        for (int n = 1; resolve(account, target); ++n)
            target = parentOf(*path) + "/" + stem + " (" + std::to_string(n) + ")" + ext;
    }
    if (auto parent = resolve(account, parentOf(target)); parent && !Store::integer((*parent)[cFolder]))
        return apiError(res, 409, "path/conflict/file_ancestor/", "path");
    ensureFolders(account, parentOf(target));
    const std::string id = "id:" + randomHex(8);
    {
        std::ofstream out(contentPath(id), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return apiError(res, 507, "insufficient_space/", "insufficient_space");
    }
    m_server.store().exec("INSERT INTO webapi_cloud_files(id, subscription_id, parent_lower, path_lower, path_display, "
                          "name, folder, size, modified) VALUES(?, ?, ?, ?, ?, ?, 0, ?, ?)",
                          {id, account, lower(parentOf(target)), lower(target), target,
                           target.substr(target.rfind('/') + 1), static_cast<int64_t>(bytes.size()), utcNow()});
    reply(res, 200, metadata(*resolve(account, id), false));
}

bool CloudFileRoutes::sharedLink(const HttpRequest& req, Storage::Reply& res)
{
    if (req.path.rfind("/s/", 0) != 0) return false;
    const std::string rest = req.path.substr(3);
    const std::string link = rest.substr(0, rest.find('/'));
    std::vector<Row> rows;
    if (!link.empty())
        rows = m_server.store().query(std::string("SELECT ") + kColumns + " FROM webapi_cloud_files WHERE link = ?",
                                      {link});
    if (rows.empty() || req.method != "GET") {
        res.status = 404;
        res.contentType = "text/plain; charset=utf-8";
        res.body = "not found";
        return true;
    }
    const Row& row = rows[0];
    const std::string name = Store::text(row[cName]);
    const bool download = req.target.find("dl=1") != std::string::npos;
    if (download && !Store::integer(row[cFolder])) {
        res.status = 200;
        res.contentType = "application/octet-stream";
        res.headers.emplace_back("Content-Disposition", "attachment; filename*=UTF-8''" + percentEncoded(name));
        res.filePath = contentPath(Store::text(row[cId]));
        res.fileLength = static_cast<uint64_t>(Store::integer(row[cSize]));
        return true;
    }
    res.status = 200;
    res.contentType = "text/html; charset=utf-8";
    res.body = "<!doctype html><title>" + htmlEscaped(name) + "</title><h1>" + htmlEscaped(name) +
               "</h1><p><a href=\"?dl=1\">Download</a></p>";
    return true;
}

} // namespace DevService::WebApi
