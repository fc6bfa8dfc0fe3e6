#include "DevService/Storage/Module.h"
#include "DevService/JsonDepth.h"

#include "DevService/Decimal.h"
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Multipart.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DevService::Storage {

using WebApi::Json;

namespace {

constexpr size_t kSidBytes = 16;                        // 128-bit file SIDs and public-link keys
constexpr size_t kBearerBytes = 32;                     // 256-bit Bearer strings
constexpr uint64_t kServiceFileTtl = 30ull * 24 * 3600; // the lifecycle of files the service puts

void error(Reply& res, int status, const std::string& text)
{
    WebApi::reply(res, status, Json{{"error", text}});
}

// The one segment that follows prefix in path up to suffix; nullopt when path has another shape.
std::optional<std::string> segmentBetween(const std::string& path, const std::string& prefix, const std::string& suffix)
{
    if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string seg = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (seg.find('/') != std::string::npos) return std::nullopt;
    return percentDecode(seg);
}

// "bytes=N-" as N; nullopt for no header or any other form.
std::optional<uint64_t> rangeStart(const std::string& header)
{
    const std::string prefix = "bytes=";
    if (header.size() < prefix.size() + 2 || header.compare(0, prefix.size(), prefix) != 0 || header.back() != '-')
        return std::nullopt;
    return DevService::decimal(header.substr(prefix.size(), header.size() - prefix.size() - 1));
}

bool writeBlob(const std::string& path, std::string_view data)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == data.size() && ::close(fd) == 0;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// A request body for reading off the I/O thread: the spooled file mapped (its pages stay the
// file's, not the heap's), or the text the listener kept in memory.
class BodyBytes {
public:
    BodyBytes(const std::string& file, std::string text) : m_text(std::move(text))
    {
        if (file.empty()) return;
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            m_failed = true;
            return;
        }
        m_size = static_cast<size_t>(st.st_size);
        if (m_size > 0) {
            void* map = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map == MAP_FAILED)
                m_failed = true;
            else
                m_map = map;
        }
        ::close(fd);
    }
    ~BodyBytes()
    {
        if (m_map) ::munmap(m_map, m_size);
    }
    BodyBytes(const BodyBytes&) = delete;
    BodyBytes& operator=(const BodyBytes&) = delete;
    bool failed() const { return m_failed; }
    std::string_view view() const
    {
        return m_map ? std::string_view(static_cast<const char*>(m_map), m_size) : std::string_view(m_text);
    }

private:
    std::string m_text;
    void* m_map = nullptr;
    size_t m_size = 0;
    bool m_failed = false;
};

} // namespace

template <class F>
auto Module::onIo(F&& fn) const -> decltype(fn())
{
    return m_server.call(std::forward<F>(fn));
}

Module::Module(Server& server, Settings settings) : m_server(server), m_settings(std::move(settings))
{
    // Blobs live beside the store: <data dir>/storage (the CA is in <data dir>/tls).
    m_blobDir = (std::filesystem::path(server.certs().caCertPath()).parent_path().parent_path() / "storage").string();
    ::mkdir(m_blobDir.c_str(), 0700);
    // Bodies of uploads a stopped run was still receiving.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_blobDir, ec))
        if (entry.path().filename().string().rfind(".incoming-", 0) == 0) std::filesystem::remove(entry.path(), ec);
    createSchema();
    auto make = [this](int origin) {
        return std::make_unique<Listener>(
            m_server, m_settings.host, origin == 0 ? "storage" : "storage's other origin", m_settings.maxUploadBytes,
            m_settings.sendChunk, [this, origin](const HttpRequest& req, Reply& res) { answer(origin, req, res); },
            origin == 0 ? m_blobDir : std::string());
    };
    m_primary = make(0);
    m_other = make(1);
    pruneExpired();
}

Module::~Module() = default;

std::shared_ptr<Module> install(Server& server, Settings settings)
{
    return std::make_shared<Module>(server, std::move(settings));
}

void Module::createSchema()
{
    m_server.store().execScript(
        "CREATE TABLE IF NOT EXISTS storage_users(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL, "
        "container_sid TEXT UNIQUE NOT NULL);"
        "CREATE TABLE IF NOT EXISTS storage_tokens(sha256 TEXT PRIMARY KEY, user_id INTEGER NOT NULL, "
        "expires INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS storage_files(sid TEXT PRIMARY KEY, user_id INTEGER NOT NULL, "
        "container_sid TEXT NOT NULL, name TEXT NOT NULL, size INTEGER NOT NULL, lifecycle_ttl INTEGER NOT NULL, "
        "publish_key TEXT UNIQUE NOT NULL, created INTEGER NOT NULL);");
    // Stores of before Bearers expired: their Bearers count as expired (a login brings a new one).
    bool expires = false;
    for (const auto& col : m_server.store().query("PRAGMA table_info(storage_tokens)"))
        expires = expires || Store::text(col[1]) == "expires";
    if (!expires)
        m_server.store().execScript("ALTER TABLE storage_tokens ADD COLUMN expires INTEGER NOT NULL DEFAULT 0");
}

uint64_t Module::now() const
{
    return static_cast<uint64_t>(::time(nullptr)) + m_clockAhead;
}

void Module::pruneExpired()
{
    Store& st = m_server.store();
    const int64_t t = static_cast<int64_t>(now());
    for (const auto& r : st.query("SELECT sid FROM storage_files WHERE created + lifecycle_ttl < ?", {t}))
        ::unlink((m_blobDir + "/" + Store::text(r[0])).c_str());
    st.exec("DELETE FROM storage_files WHERE created + lifecycle_ttl < ?", {t});
    st.exec("DELETE FROM storage_tokens WHERE expires < ?", {t});
}

void Module::revoke(const std::string& sid)
{
    onIo([&] {
        if (!WebApi::isLowerHex(sid, kSidBytes * 2)) return;
        if (m_server.store().exec("DELETE FROM storage_files WHERE sid = ?", {sid}) > 0)
            ::unlink((m_blobDir + "/" + sid).c_str());
    });
}

void Module::advanceClock(uint64_t seconds)
{
    onIo([&] {
        m_clockAhead += seconds;
        pruneExpired();
    });
}

std::string Module::baseUrl() const
{
    return "https://" + m_settings.host + ":" + std::to_string(m_primary->port()) + m_settings.basePath;
}

uint64_t Module::acceptErrors() const
{
    return m_primary->acceptErrors() + m_other->acceptErrors();
}

std::string Module::otherOrigin() const
{
    return "https://" + m_settings.host + ":" + std::to_string(m_other->port());
}

Module::Credentials Module::credentials(const std::string& user)
{
    return onIo([&] {
        pruneExpired();
        const auto [id, container] = storageUser(user);
        std::string bearer = WebApi::randomHex(kBearerBytes);
        m_server.store().exec("INSERT INTO storage_tokens(sha256, user_id, expires) VALUES(?, ?, ?)",
                              {WebApi::sha256Hex(bearer), id,
                               static_cast<int64_t>(now() + m_settings.bearerLifetimeSec)});
        return Credentials{baseUrl(), container, bearer};
    });
}

std::pair<int64_t, std::string> Module::storageUser(const std::string& user)
{
    Store& st = m_server.store();
    auto rows = st.query("SELECT id, container_sid FROM storage_users WHERE name = ?", {user});
    if (!rows.empty()) return {Store::integer(rows[0][0]), Store::text(rows[0][1])};
    std::string container = WebApi::randomHex(kSidBytes);
    st.exec("INSERT INTO storage_users(name, container_sid) VALUES(?, ?)", {user, container});
    return {st.lastInsertId(), container};
}

Module::Stored Module::put(const std::string& user, const std::string& name, const std::string& bytes)
{
    return onIo([&] {
        const auto [id, container] = storageUser(user);
        return storeFile(id, container, name, bytes, kServiceFileTtl);
    });
}

Module::Stored Module::storeFile(int64_t user, const std::string& container, const std::string& name,
                                 const std::string& bytes, uint64_t ttl)
{
    pruneExpired();
    const std::string sid = WebApi::randomHex(kSidBytes);
    if (!writeBlob(m_blobDir + "/" + sid, bytes)) throw std::runtime_error("cannot store the file");
    return recordFile(user, container, name, sid, bytes.size(), ttl);
}

Module::Stored Module::recordFile(int64_t user, const std::string& container, const std::string& name,
                                  const std::string& sid, uint64_t size, uint64_t ttl)
{
    const std::string key = WebApi::randomHex(kSidBytes);
    // A lifetime past what the store's integers hold is as good as for ever.
    const int64_t lifetime = static_cast<int64_t>(std::min<uint64_t>(ttl, uint64_t(INT64_MAX) / 2));
    m_server.store().exec(
        "INSERT INTO storage_files(sid, user_id, container_sid, name, size, lifecycle_ttl, publish_key, created) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
        {sid, user, container, name, static_cast<int64_t>(size), lifetime, key, static_cast<int64_t>(now())});
    return {sid, "https://" + m_settings.host + ":" + std::to_string(m_primary->port()) + "/p/" + key};
}

void Module::cutNextDownload(uint64_t afterBytes)
{
    onIo([&] { m_cutAfter = afterBytes; });
}

void Module::answerNextRangeWhole()
{
    onIo([&] { m_wholeForRange = true; });
}

void Module::failNext(int status, int count)
{
    onIo([&] {
        m_failStatus = status;
        m_failCount = count;
    });
}

void Module::stallNext(int count)
{
    onIo([&] { m_stallCount = count; });
}

void Module::redirectNextDownload()
{
    onIo([&] { m_redirect = true; });
}

void Module::holdNextUploads(int count)
{
    onIo([&] { m_holdCount = count; });
}

size_t Module::releaseHeldUploads()
{
    return onIo([&] {
        auto held = std::move(m_held);
        m_held.clear();
        for (auto& send : held) send();
        // Held uploads whose body is still being stored are answered as soon as they are.
        m_releasedInFlight = m_heldInFlight;
        return held.size() + m_heldInFlight;
    });
}

void Module::setNextUploadReply(UploadReply kind)
{
    onIo([&] { m_uploadReply = kind; });
}

std::vector<Module::Logged> Module::requests() const
{
    return onIo([&] { return m_log; });
}

std::optional<std::string> Module::blobPath(const std::string& sid)
{
    return onIo([&]() -> std::optional<std::string> {
        if (!WebApi::isLowerHex(sid, kSidBytes * 2)) return std::nullopt;
        auto rows = m_server.store().query("SELECT sid FROM storage_files WHERE sid = ?", {sid});
        if (rows.empty()) return std::nullopt;
        return m_blobDir + "/" + sid;
    });
}

// ---- requests ----

void Module::answer(int origin, const HttpRequest& req, Reply& res)
{
    if (m_log.size() < kMaxLog)
        m_log.push_back({origin, req.method, req.target, !req.header("authorization").empty(), req.header("range")});
    if (m_stallCount > 0) {
        --m_stallCount;
        res.silent = true;
        return;
    }
    if (m_failCount > 0) {
        --m_failCount;
        return error(res, m_failStatus, "refused by the test knob");
    }
    const std::string files = m_settings.basePath + "/files";
    if (auto key = segmentBetween(req.rawPath, "/p/", ""); key && req.method == "GET")
        return publicLink(req, *key, res);
    if (origin != 0) return error(res, 404, "not found");
    if (req.rawPath == files && req.method == "POST") return upload(req, res);
    if (auto sid = segmentBetween(req.rawPath, files + "/", "/data"); sid && req.method == "GET")
        return download(req, *sid, res);
    error(res, 404, "not found");
}

std::optional<int64_t> Module::bearerUser(const HttpRequest& req)
{
    const std::string auth = req.header("authorization");
    const std::string prefix = "Bearer ";
    if (auth.size() <= prefix.size() || auth.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    auto rows = m_server.store().query("SELECT user_id FROM storage_tokens WHERE sha256 = ? AND expires >= ?",
                                       {WebApi::sha256Hex(auth.substr(prefix.size())), static_cast<int64_t>(now())});
    if (rows.empty()) return std::nullopt;
    return Store::integer(rows[0][0]);
}

void Module::upload(const HttpRequest& req, Reply& res)
{
    const bool held = m_holdCount > 0;
    if (held) {
        --m_holdCount;
        ++m_heldInFlight;
    }
    // Answers on the I/O thread, after the held uploads' release when the knob says so.
    auto finish = [this, held](const Answer& answer, Reply r) {
        auto send = [answer, r] { answer(r); };
        if (!held) return send();
        --m_heldInFlight;
        if (m_releasedInFlight > 0) {
            --m_releasedInFlight;
            return send();
        }
        m_held.push_back(std::move(send));
    };
    // The caller first, on this thread; the body's parse and the blob's write on a worker.
    Reply refused;
    std::optional<int64_t> user = bearerUser(req);
    std::string container;
    if (!user) {
        error(refused, 401, "unauthorised");
    } else {
        auto owner = m_server.store().query("SELECT container_sid FROM storage_users WHERE id = ?", {*user});
        if (!owner.empty()) container = Store::text(owner[0][0]);
    }
    auto bodyFile = req.bodyFile;
    auto body = bodyFile.empty() ? req.body : std::string();
    auto boundary = WebApi::multipartBoundary(req.header("content-type"));
    res.later = [this, finish, refused, user, container, bodyFile, body = std::move(body),
                 boundary](Answer answer) mutable {
        if (!user) return finish(answer, refused);
        m_server.work([this, finish, answer, user, container, bodyFile, body = std::move(body), boundary]() mutable {
            auto prepared = std::make_shared<Prepared>(prepareUpload(bodyFile, std::move(body), boundary, container));
            m_server.post([this, finish, answer, user, container, prepared] {
                Reply r;
                if (prepared->status != 200) {
                    error(r, prepared->status, prepared->error);
                    return finish(answer, r);
                }
                Stored stored;
                try {
                    stored = recordFile(*user, container, prepared->name, prepared->sid, prepared->size, prepared->ttl);
                } catch (const std::runtime_error&) {
                    ::unlink((m_blobDir + "/" + prepared->sid).c_str());
                    error(r, 500, "cannot store the file");
                    return finish(answer, r);
                }
                Json reply;
                switch (std::exchange(m_uploadReply, UploadReply::Normal)) {
                case UploadReply::Normal:
                    reply = Json{{"file_sid", stored.sid}, {"publish_uri", stored.publishUri}};
                    break;
                case UploadReply::WithoutFileSid: reply = Json{{"publish_uri", stored.publishUri}}; break;
                case UploadReply::NestedFileSid:
                    reply = Json{{"file", Json{{"file_sid", stored.sid}}}, {"publish_uri", stored.publishUri}};
                    break;
                }
                WebApi::reply(r, 200, reply);
                finish(answer, r);
            });
        });
    };
}

Module::Prepared Module::prepareUpload(const std::string& bodyFile, std::string body, const std::string& boundary,
                                       const std::string& container) const
{
    Prepared p;
    auto fail = [&](int status, const char* text) {
        p.status = status;
        p.error = text;
        return p;
    };
    BodyBytes bytes(bodyFile, std::move(body));
    if (bytes.failed()) return fail(500, "cannot read the upload");
    const std::string_view all = bytes.view();
    auto parts = WebApi::multipartSpans(all, boundary);
    if (!parts) return fail(400, "malformed multipart body");
    const WebApi::MultipartSpan* data = nullptr;
    const WebApi::MultipartSpan* object = nullptr;
    for (const auto& part : *parts) {
        if (part.name == "data") data = &part;
        if (part.name == "file_object") object = &part;
    }
    if (!data || !object) return fail(400, "parts data and file_object expected");
    Json fo = parseClientJson<Json>(all.substr(object->offset, object->size));
    if (!fo.is_object() || !fo.contains("name") || !fo["name"].is_string() || !fo.contains("container_sid") ||
        !fo["container_sid"].is_string() || fo.value("lifecycle_action", Json()) != "delete")
        return fail(400, "bad file_object");
    std::optional<uint64_t> ttl;
    const Json t = fo.value("lifecycle_ttl", Json());
    if (t.is_number_unsigned()) ttl = t.get<uint64_t>();
    if (t.is_string()) ttl = DevService::decimal(t.get<std::string>());
    if (!ttl) return fail(400, "bad lifecycle_ttl");
    if (container.empty() || fo["container_sid"].get<std::string>() != container)
        return fail(403, "not the caller's container");
    p.sid = WebApi::randomHex(kSidBytes);
    if (!writeBlob(m_blobDir + "/" + p.sid, all.substr(data->offset, data->size)))
        return fail(500, "cannot store the file");
    p.status = 200;
    p.name = fo["name"].get<std::string>();
    p.ttl = *ttl;
    p.size = data->size;
    return p;
}

void Module::download(const HttpRequest& req, const std::string& sid, Reply& res)
{
    if (!bearerUser(req)) return error(res, 401, "unauthorised");
    if (!WebApi::isLowerHex(sid, kSidBytes * 2)) return error(res, 404, "no such file");
    // A file past its lifetime is gone, whether or not it was pruned yet.
    auto rows = m_server.store().query(
        "SELECT size, publish_key FROM storage_files WHERE sid = ? AND created + lifecycle_ttl >= ?",
        {sid, static_cast<int64_t>(now())});
    if (rows.empty()) return error(res, 404, "no such file");
    if (std::exchange(m_redirect, false)) {
        res.status = 302;
        res.contentType.clear();
        res.headers.emplace_back("Location", otherOrigin() + "/p/" + Store::text(rows[0][1]));
        return;
    }
    fileBody(req, sid, static_cast<uint64_t>(Store::integer(rows[0][0])), res);
}

void Module::publicLink(const HttpRequest& req, const std::string& key, Reply& res)
{
    // The random key is the capability: public links need no authorisation.
    if (!WebApi::isLowerHex(key, kSidBytes * 2)) return error(res, 404, "no such file");
    auto rows = m_server.store().query(
        "SELECT sid, size FROM storage_files WHERE publish_key = ? AND created + lifecycle_ttl >= ?",
        {key, static_cast<int64_t>(now())});
    if (rows.empty()) return error(res, 404, "no such file");
    fileBody(req, Store::text(rows[0][0]), static_cast<uint64_t>(Store::integer(rows[0][1])), res);
}

void Module::fileBody(const HttpRequest& req, const std::string& sid, uint64_t size, Reply& res)
{
    res.contentType = "application/octet-stream";
    res.filePath = m_blobDir + "/" + sid;
    res.fileOffset = 0;
    res.fileLength = size;
    res.cutAfter = std::exchange(m_cutAfter, std::nullopt);
    std::optional<uint64_t> from = rangeStart(req.header("range"));
    if (from && std::exchange(m_wholeForRange, false)) from.reset();
    if (!from) return;
    if (*from >= size) {
        res.filePath.clear();
        res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        return error(res, 416, "range not satisfiable");
    }
    res.status = 206;
    res.fileOffset = *from;
    res.fileLength = size - *from;
    res.headers.emplace_back("Content-Range", "bytes " + std::to_string(*from) + "-" + std::to_string(size - 1) + "/" +
                                                  std::to_string(size));
}

} // namespace DevService::Storage
