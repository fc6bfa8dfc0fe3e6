#include "DevService/Crash/Module.h"

#include "DevService/PrivateFiles.h"
#include "DevService/WebApi/Multipart.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>

namespace DevService::Crash {

namespace {

// Writes text to a new file that only the owner may read.
void writePrivateFile(const std::string& path, const std::string& text)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error(path + ": " + std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

bool sameToken(const std::string& given, const std::string& expected)
{
    if (expected.empty() || given.size() != expected.size()) return false;
    return CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

} // namespace

Settings Settings::fromEnvironment()
{
    Settings s;
    if (const char* port = std::getenv("TK_CRASH_PORT"); port && *port) {
        char* end = nullptr;
        long n = std::strtol(port, &end, 10);
        if (*end == '\0' && n >= 0 && n <= 65535) s.port = static_cast<uint16_t>(n);
    }
    if (const char* token = std::getenv("TK_CRASH_TOKEN")) s.token = token;
    return s;
}

const Module::Part* Module::Report::part(const std::string& name) const
{
    for (const Part& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

Module::Module(Server& main, Settings settings) : m_settings(std::move(settings))
{
    Server::Options o = main.options();
    if (!m_settings.dataDir.empty()) o.dataDir = m_settings.dataDir;
    m_settings.dataDir = o.dataDir;
    o.port = m_settings.port;
    o.maxBodyBytes = m_settings.maxBytes;
    m_server = std::make_unique<Server>(o);
    m_server->route("POST", "/", [this](const HttpRequest& req, HttpResponse& res) { upload(req, res); });
    m_server->route("GET", "/crash/reports", [this](const HttpRequest& req, HttpResponse& res) {
        if (tokenGiven(req, res)) list(res);
    });
    m_server->route("GET", "/crash/reports/*/*", [this](const HttpRequest& req, HttpResponse& res) {
        if (tokenGiven(req, res)) part(req, res);
    });
    // Ids go on after the reports of earlier runs.
    for (const Report& r : load(false)) m_next = std::max<uint64_t>(m_next, std::stoull(r.id.substr(7)) + 1);
    m_server->start();
}

Module::~Module()
{
    m_server->stop();
}

void Module::setMode(Mode mode)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_mode = mode;
}

uint64_t Module::uploadsSeen() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_seen;
}

std::vector<Module::Report> Module::reports() const
{
    return load(true);
}

std::vector<Module::Report> Module::load(bool data) const
{
    namespace fs = std::filesystem;
    std::vector<std::pair<uint64_t, Report>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(m_settings.dataDir) / "crash-reports", ec)) {
        const std::string id = entry.path().filename().string();
        const std::string digits = id.rfind("report-", 0) == 0 ? id.substr(7) : std::string();
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "manifest.json");
        const auto manifest = nlohmann::json::parse(in, nullptr, false);
        if (!manifest.is_array()) continue; // not (yet) complete
        Report r{id, {}};
        for (const auto& p : manifest) {
            if (!p.is_object()) continue;
            Part part{p.value("name", ""),
                      p.value("filename", ""),
                      p.value("contentType", ""),
                      {},
                      p.value("size", uint64_t(0))};
            const std::string file = p.value("file", "");
            if (data && file.rfind("part-", 0) == 0 && file.find('/') == std::string::npos) {
                std::ifstream bytes(entry.path() / file, std::ios::binary);
                part.data.assign(std::istreambuf_iterator<char>(bytes), std::istreambuf_iterator<char>());
            }
            r.parts.push_back(std::move(part));
        }
        found.emplace_back(std::stoull(digits), std::move(r));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Report> out;
    for (auto& [n, r] : found) out.push_back(std::move(r));
    return out;
}

bool Module::tokenGiven(const HttpRequest& req, HttpResponse& res) const
{
    auto it = req.query.find("token");
    if (it != req.query.end() && sameToken(it->second, m_settings.token)) return true;
    res.json(403, R"({"error":"bad token"})");
    return false;
}

bool Module::waitForUploads(uint64_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_changed.wait_for(g, limit, [&] { return m_seen >= count; });
}

void Module::counted()
{
    std::lock_guard<std::mutex> g(m_lock);
    ++m_seen;
    m_changed.notify_all();
}

void Module::upload(const HttpRequest& req, HttpResponse& res)
{
    Mode mode;
    {
        std::lock_guard<std::mutex> g(m_lock);
        mode = m_mode;
    }
    res.contentType = "text/plain";
    if (mode == Mode::Silence) {
        res.silent = true;
        counted();
        return;
    }
    if (mode == Mode::Refuse) {
        res.status = 503;
        res.body = "refused\n";
        counted();
        return;
    }
    std::string boundary = WebApi::multipartBoundary(req.header("content-type"));
    auto parts = boundary.empty() ? std::nullopt : WebApi::parseMultipart(req.body, boundary);
    if (!parts) {
        res.status = 400;
        res.body = "not a multipart form\n";
        counted();
        return;
    }
    Report report;
    std::string token;
    for (auto& p : *parts) {
        if (p.name == "token" && p.filename.empty()) token = p.data;
        report.parts.push_back(Part{p.name, p.filename, p.contentType, std::move(p.data)});
    }
    if (!sameToken(token, m_settings.token)) {
        res.status = 403;
        res.body = "bad token\n";
        counted();
        return;
    }
    {
        std::lock_guard<std::mutex> g(m_lock);
        report.id = "report-" + std::to_string(m_next++);
    }
    std::string error;
    if (mode == Mode::Accept && !store(report, error)) {
        std::cerr << "devservice: crash report " << report.id << " not stored: " << error << "\n";
        res.status = 500;
        res.body = "not stored\n";
        counted();
        return;
    }
    res.status = 200;
    res.body = report.id;
    std::lock_guard<std::mutex> g(m_lock);
    ++m_seen;
    m_changed.notify_all();
}

bool Module::store(Report& report, std::string& error)
{
    namespace fs = std::filesystem;
    // Files are named by index: nothing the client sends becomes part of a path.
    fs::path dir = fs::path(m_settings.dataDir) / "crash-reports" / report.id;
    try {
        privateFolder(dir.parent_path().string());
        privateFolder(dir.string());
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    nlohmann::json manifest = nlohmann::json::array();
    for (size_t i = 0; i < report.parts.size(); ++i) {
        const Part& p = report.parts[i];
        if (p.name == "token") continue;
        std::string file = "part-" + std::to_string(i);
        try {
            writePrivateFile((dir / file).string(), p.data);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        manifest.push_back({{"name", p.name},
                            {"filename", p.filename},
                            {"contentType", p.contentType},
                            {"file", file},
                            {"size", p.data.size()}});
    }
    try {
        // The manifest last, under its name only once whole: a report is listed once complete.
        writePrivateFile((dir / "manifest.json.part").string(), manifest.dump(2));
        fs::rename(dir / "manifest.json.part", dir / "manifest.json");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void Module::list(HttpResponse& res) const
{
    nlohmann::json out = nlohmann::json::array();
    for (const Report& r : reports()) {
        nlohmann::json parts = nlohmann::json::array();
        for (const Part& p : r.parts) parts.push_back({{"name", p.name}, {"filename", p.filename}, {"size", p.size}});
        out.push_back({{"id", r.id}, {"parts", parts}});
    }
    res.json(200, out.dump());
}

void Module::part(const HttpRequest& req, HttpResponse& res) const
{
    for (const Report& r : reports()) {
        if (r.id != req.params.at(0)) continue;
        const Part* p = r.part(req.params.at(1));
        if (!p) break;
        res.status = 200;
        res.contentType = p->contentType.empty() ? "application/octet-stream" : p->contentType;
        res.body = p->data;
        return;
    }
    res.json(404, R"({"error":"no such report part"})");
}

std::shared_ptr<Module> install(Server& server, Settings settings)
{
    try {
        auto m = std::make_shared<Module>(server, std::move(settings));
        std::cout << "devservice: crash reports on " << m->url()
                  << (m->settings().token.empty() ? " (no TK_CRASH_TOKEN: every upload is refused)" : "") << "\n"
                  << std::flush;
        return m;
    } catch (const std::exception& e) {
        // The rest of the service runs on without crash reports (the port may be taken).
        std::cerr << "devservice: crash reports off: " << e.what() << "\n";
        return nullptr;
    }
}

} // namespace DevService::Crash
