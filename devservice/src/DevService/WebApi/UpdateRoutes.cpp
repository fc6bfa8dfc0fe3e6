// Update side of DevService::WebApi::Module: the update check of the configuration endpoint and
// the installer downloads with byte ranges.
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"

#include <vector>

namespace DevService::WebApi {

namespace {

// Dotted version as numbers ("1.2.10" → 1, 2, 10); non-digits end a component.
std::vector<uint64_t> versionParts(const std::string& v)
{
    std::vector<uint64_t> out;
    uint64_t cur = 0;
    bool any = false;
    for (char c : v) {
        // A dot closes a component even without digits, so "1..2" gives 1, 0, 2.
        if (c >= '0' && c <= '9') {
            cur = cur * 10 + static_cast<uint64_t>(c - '0');
            any = true;
            // Stopping here keeps the multiplication from overflowing 64 bits. The oversized
            // component and all that follow it are dropped.
            if (cur > 1000000000) return out;
        } else if (c == '.') {
            out.push_back(cur);
            cur = 0;
            any = false;
        } else {
            break;
        }
    }
    // Keeps a last number that no dot follows: "1.2-beta" gives 1, 2, and "1.2." gives the same.
    // An empty string gives no parts.
    if (any) out.push_back(cur);
    return out;
}

// Pads the shorter version with zeros, so "1.2" equals "1.2.0", then compares number by number, so
// 1.9 is older than 1.10.
bool olderThan(const std::string& a, const std::string& b)
{
    auto x = versionParts(a), y = versionParts(b);
    x.resize(std::max(x.size(), y.size()));
    y.resize(x.size());
    return x < y;
}

// One range of "bytes=a-b", "bytes=a-" or "bytes=-n" against size; false for anything else.
bool parseRange(const std::string& h, uint64_t size, uint64_t& first, uint64_t& last, bool& satisfiable)
{
    const std::string unit = "bytes=";
    if (h.compare(0, unit.size(), unit) != 0) return false;
    std::string spec = h.substr(unit.size());
    // A list of ranges counts as no range at all, and download() then sends the whole file.
    if (spec.find(',') != std::string::npos) return false;
    size_t dash = spec.find('-');
    if (dash == std::string::npos) return false;
    auto a = decimal(spec.substr(0, dash)), b = decimal(spec.substr(dash + 1));
    satisfiable = true;
    if (dash == 0) {
        if (!b) return false;
        // The comma expression clears satisfiable but still returns true, which download() turns
        // into a 416.
        if (*b == 0 || size == 0) return satisfiable = false, true;
        // With size 1000, "bytes=-300" gives 700 to 999; a suffix of 1000 or more gives the whole
        // file.
        first = *b >= size ? 0 : size - *b;
        last = size - 1;
        return true;
    }
    // An empty end means "to the end of the file", while an end that is present but not a number
    // makes the header invalid.
    if (!a || (dash + 1 < spec.size() && !b)) return false;
    if (b && *b < *a) return false;
    // This also catches an empty file, so size - 1 below cannot wrap.
    if (*a >= size) return satisfiable = false, true;
    first = *a;
    // An end past the file is cut to the last byte: "bytes=900-5000" of 1000 gives 900 to 999.
    last = b && *b < size ? *b : size - 1;
    return true;
}

} // namespace

void Module::checkUpdate(const HttpRequest& req, HttpResponse& res)
{
    auto q = [&](const char* k) {
        auto it = req.query.find(k);
        return it == req.query.end() ? std::string() : it->second;
    };
    if (q("query_action") != "check_update") return fail(res, 400, 400, "unknown query_action");
    auto it = m_installers.find(m_updateInstaller);
    // A missing build_version reads as empty, which compares like version 0.
    if (m_updateVersion.empty() || it == m_installers.end() || !olderThan(q("build_version"), m_updateVersion))
        return reply(res, 200, {{"action", "no_update"}});
    reply(res, 200,
          {{"action", "update"},
           {"package",
            {{"version", m_updateVersion},
             {"installer", m_updateInstaller},
             {"installer_url", downloadBaseUrl() + "/desktopApp/app/" + m_updateInstaller},
             {"size", it->second.bytes.size()},
             {"sha256", m_shaOverride.empty() ? it->second.sha256 : m_shaOverride}}}});
}

void Module::download(const HttpRequest& req, HttpResponse& res)
{
    if (req.params.empty()) return fail(res, 404, 404, "not found");
    auto it = m_installers.find(req.params[0]);
    if (it == m_installers.end()) return fail(res, 404, 404, "not found");
    const std::string& bytes = it->second.bytes;
    uint64_t size = bytes.size(), first = 0, last = 0;
    bool satisfiable = true;
    res.contentType = "application/octet-stream";
    res.headers.emplace_back("Accept-Ranges", "bytes");
    if (parseRange(req.header("range"), size, first, last, satisfiable)) {
        if (!satisfiable) {
            res.status = 416;
            res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
            res.body.clear();
            return;
        }
        res.status = 206;
        res.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                                      std::to_string(size));
        // Both ends are inclusive, hence the + 1.
        res.body = bytes.substr(first, last - first + 1);
    } else {
        res.status = 200;
        res.body = bytes;
    }
}

} // namespace DevService::WebApi
