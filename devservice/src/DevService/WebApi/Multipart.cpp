/*
 * Splits a multipart/form-data body at its boundary and reads each part's header lines.
 * multipartBoundary takes the boundary from the Content-Type value, and multipartSpans walks the
 * body with it, recording each part as an offset and a size. parseMultipart runs the same walk and
 * then copies the bytes out, so both accept and refuse the same bodies. Offsets refer to the body
 * passed in, so a caller using spans must keep that body.
 */
#include "DevService/WebApi/Multipart.h"

#include <cctype>

namespace DevService::WebApi {

namespace {

std::string lower(std::string_view s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Value of a parameter (name="value" or name=value) in a header value.
std::string param(std::string_view value, std::string_view name)
{
    // In form-data; name="a" the first item has no '=' and is skipped, and the second gives a
    // without its quotes. The item's name is lowercased before comparing, so callers must pass
    // name in lower case. The first match wins, and a missing parameter gives an empty string.
    size_t i = 0;
    while (i < value.size()) {
        size_t semi = value.find(';', i);
        if (semi == std::string_view::npos) semi = value.size();
        std::string_view item = trim(value.substr(i, semi - i));
        size_t eq = item.find('=');
        if (eq != std::string_view::npos && lower(trim(item.substr(0, eq))) == name) {
            std::string_view v = trim(item.substr(eq + 1));
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
        i = semi + 1;
    }
    return {};
}

} // namespace

std::string multipartBoundary(std::string_view contentType)
{
    size_t semi = contentType.find(';');
    // Without a semicolon there are no parameters to search, and semi + 1 would wrap to 0, so this
    // must return before the substr below.
    if (lower(trim(contentType.substr(0, semi))) != "multipart/form-data" || semi == std::string_view::npos) return {};
    std::string b = param(contentType.substr(semi + 1), "boundary");
    return b.size() <= 70 ? b : std::string();
}

std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary)
{
    auto spans = multipartSpans(body, boundary);
    if (!spans) return std::nullopt;
    std::vector<MultipartPart> parts;
    for (auto& p : *spans)
        parts.push_back({std::move(p.name), std::move(p.filename), std::move(p.contentType),
                         std::string(body.substr(p.offset, p.size))});
    return parts;
}

std::optional<std::vector<MultipartSpan>> multipartSpans(std::string_view body, std::string_view boundary)
{
    if (boundary.empty()) return std::nullopt;
    const std::string delim = "--" + std::string(boundary);
    const std::string inner = "\r\n" + delim;
    // The body must begin with the delimiter itself; text ahead of it is refused.
    if (body.substr(0, delim.size()) != delim) return std::nullopt;
    size_t pos = delim.size();
    std::vector<MultipartSpan> parts;
    for (;;) {
        // A body that closes straight after its first delimiter gives an empty list, not nullopt.
        // Bytes after the closing delimiter are ignored.
        if (body.substr(pos, 2) == "--") return parts; // closing delimiter
        if (body.substr(pos, 2) != "\r\n") return std::nullopt;
        pos += 2;
        size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string_view::npos) return std::nullopt;
        MultipartSpan part;
        std::string_view head = body.substr(pos, headEnd - pos);
        size_t i = 0;
        while (i <= head.size()) {
            size_t eol = head.find("\r\n", i);
            if (eol == std::string_view::npos) eol = head.size();
            std::string_view line = head.substr(i, eol - i);
            size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                std::string name = lower(trim(line.substr(0, colon)));
                std::string_view value = trim(line.substr(colon + 1));
                if (name == "content-disposition") {
                    part.name = param(value, "name");
                    part.filename = param(value, "filename");
                } else if (name == "content-type") {
                    part.contentType = std::string(value);
                }
            }
            i = eol + 2;
        }
        // With boundary X, a head ending at offset 45 puts the data at 49. If the data is "hi",
        // inner is found at 51, so size is 2 and pos moves on to 56, just past the delimiter. The
        // line break before a delimiter belongs to inner and so never counts as data.
        size_t dataStart = headEnd + 4;
        // A delimiter is followed by "--" (the last one) or a line end; anything else is data.
        size_t next = body.find(inner, dataStart);
        while (next != std::string_view::npos) {
            std::string_view after = body.substr(next + inner.size(), 2);
            if (after == "--" || after == "\r\n") break;
            next = body.find(inner, next + 1);
        }
        if (next == std::string_view::npos) return std::nullopt;
        part.offset = dataStart;
        part.size = next - dataStart;
        parts.push_back(std::move(part));
        pos = next + inner.size();
    }
}

} // namespace DevService::WebApi
