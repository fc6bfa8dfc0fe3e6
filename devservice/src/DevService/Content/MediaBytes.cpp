#include "DevService/Content/MediaBytes.h"

#include <cstdint>
#include <cstdlib>

namespace DevService::Content {

namespace {

// "bytes=a-" or "bytes=a-b" with digits only; false for any other form.
bool readRange(const std::string& h, uint64_t& first, uint64_t& last, bool& open)
{
    const std::string unit = "bytes=";
    if (h.compare(0, unit.size(), unit) != 0) return false;
    const std::string spec = h.substr(unit.size());
    const size_t dash = spec.find('-');
    if (dash == 0 || dash == std::string::npos) return false;
    const std::string a = spec.substr(0, dash), b = spec.substr(dash + 1);
    if (a.find_first_not_of("0123456789") != std::string::npos ||
        b.find_first_not_of("0123456789") != std::string::npos)
        return false;
    first = std::strtoull(a.c_str(), nullptr, 10);
    open = b.empty();
    last = open ? 0 : std::strtoull(b.c_str(), nullptr, 10);
    return open || last >= first;
}

} // namespace

void answerBytes(const HttpRequest& req, HttpResponse& res, const std::string& body, const std::string& type)
{
    res.contentType = type;
    res.headers.emplace_back("Accept-Ranges", "bytes");
    uint64_t first = 0, last = 0;
    bool open = false;
    if (!readRange(req.header("range"), first, last, open)) {
        res.status = 200;
        res.body = body;
        return;
    }
    const uint64_t size = body.size();
    if (first >= size) {
        res.status = 416;
        res.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        res.body.clear();
        return;
    }
    if (open || last >= size) last = size - 1;
    res.status = 206;
    res.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                                  std::to_string(size));
    res.body = body.substr(first, last - first + 1);
}

} // namespace DevService::Content
