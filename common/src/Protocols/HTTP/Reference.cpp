#include "Protocols/HTTP/Reference.h"

#include "Log/Redact.h"
#include "Protocols/HTTP/SliceView.h"
#include "Protocols/HTTP/TextParts.h"

#include <vector>

namespace Protocols::HTTP {

namespace {

bool hasScheme(std::string_view ref)
{
    size_t colon = ref.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = ref[i];
        bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return true;
}

// RFC 3986 remove_dot_segments over an absolute path.
std::string removeDots(std::string_view path)
{
    std::vector<std::string_view> out;
    bool trailingSlash = false;
    size_t pos = 1; // path starts with '/'
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string_view::npos) next = path.size();
        std::string_view seg = path.substr(pos, next - pos);
        trailingSlash = false;
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
            trailingSlash = true;
        } else if (seg == ".") {
            trailingSlash = true;
        } else {
            out.push_back(seg);
        }
        pos = next + 1;
    }
    std::string r;
    for (auto s : out) r.append("/").append(s);
    if (trailingSlash || r.empty()) r.push_back('/');
    return r;
}

std::string withDots(std::string_view pathAndQuery)
{
    size_t q = pathAndQuery.find_first_of("?#");
    std::string_view path = pathAndQuery.substr(0, q);
    std::string r = removeDots(path.empty() ? std::string_view("/") : path);
    if (q != std::string_view::npos) r.append(pathAndQuery.substr(q));
    return r;
}

} // namespace

std::string resolveReference(const URL& base, std::string_view ref)
{
    if (hasScheme(ref)) return std::string(ref);
    std::string r(view(base.scheme));
    r.push_back(':');
    if (ref.substr(0, 2) == "//") return r.append(ref);
    r.append("//");
    base.hostPort(r);
    if (ref.empty()) return r.append(view(base.pathAndQuery));
    if (ref.front() == '/') return r.append(withDots(ref));
    std::string_view basePath = view(base.pathAndQuery);
    basePath = basePath.substr(0, basePath.find_first_of("?#"));
    if (basePath.empty()) basePath = "/";
    if (ref.front() == '?' || ref.front() == '#') return r.append(basePath).append(ref);
    std::string merged(basePath.substr(0, basePath.rfind('/') + 1));
    merged.append(ref);
    return r.append(withDots(merged));
}

std::string maskedHead(std::string_view head)
{
    static const std::string_view kSecret[] = {"authorization", "proxy-authorization", "cookie", "set-cookie"};
    std::string out;
    out.reserve(head.size());
    bool first = true;
    while (!head.empty()) {
        size_t eol = head.find_first_of("\r\n");
        std::string_view line = head.substr(0, eol);
        size_t colon = line.find(':');
        bool masked = false;
        bool location = false;
        if (first) {
            first = false;
            size_t sp = line.find(' ');
            size_t sp2 = sp == std::string_view::npos ? sp : line.find(' ', sp + 1);
            // A request line: its target (links, signatures) by length only.
            if (line.substr(0, 5) != "HTTP/" && sp2 != std::string_view::npos) {
                out.append(line.substr(0, sp + 1))
                    .append(Log::textSize(line.substr(sp + 1, sp2 - sp - 1)))
                    .append(line.substr(sp2));
                colon = std::string_view::npos;
                line = {};
            }
        } else if (colon != std::string_view::npos) {
            std::string_view name = TextParts::trim(line.substr(0, colon));
            for (auto s : kSecret)
                if (TextParts::equalsNoCase(name, s)) masked = true;
            location = TextParts::equalsNoCase(name, "location");
        }
        if (masked)
            out.append(line.substr(0, colon + 1)).append(" ***");
        else if (location)
            out.append(line.substr(0, colon + 1))
                .append(" ")
                .append(Log::urlHost(TextParts::trim(line.substr(colon + 1))));
        else
            out.append(line);
        if (eol == std::string_view::npos) break;
        size_t end = eol + 1;
        if (end < head.size() && head[eol] == '\r' && head[end] == '\n') ++end;
        out.append(head.substr(eol, end - eol));
        head.remove_prefix(end);
    }
    return out;
}

} // namespace Protocols::HTTP
