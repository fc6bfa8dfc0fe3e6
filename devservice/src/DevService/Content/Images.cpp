/*
 * Answers image requests with pseudo-random bytes computed from the path, so sender and test can
 * produce the same body without sharing a file.
 */
#include "DevService/Content/Images.h"

#include <cstdint>
#include <cstdlib>

namespace DevService::Content::Images {

namespace {

constexpr size_t kMaxSize = 16u * 1024 * 1024;

size_t number(const HttpRequest& req, const char* name, size_t fallback)
{
    auto it = req.query.find(name);
    if (it == req.query.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    unsigned long long v = std::strtoull(it->second.c_str(), &end, 10);
    // The whole value must parse: size=12x gives the fallback, not 12.
    return *end ? fallback : static_cast<size_t>(v);
}

} // namespace

std::string bytes(const std::string& path, size_t size)
{
    // FNV-1a of the path seeds a xorshift stream.
    uint64_t x = 0xCBF29CE484222325ull;
    // The size is not part of the seed, so a shorter body is a prefix of a longer one for the same
    // path.
    for (unsigned char c : path) x = (x ^ c) * 0x100000001B3ull;
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        out[i] = static_cast<char>(x >> 24);
    }
    return out;
}

void install(Host& host)
{
    host.serve("GET", std::string(kPrefix) + "**", [](const HttpRequest& req, HttpResponse& res) {
        auto type = req.query.find("type");
        res.contentType = type == req.query.end() ? "image/png" : type->second == "none" ? "" : type->second;
        res.status = static_cast<int>(number(req, "status", 200));
        size_t size = number(req, "size", 1000);
        // Larger sizes are cut to 16 MiB, and a test must compute its expected bytes with the cut
        // size.
        res.body = bytes(req.path, size < kMaxSize ? size : kMaxSize);
    });
}

} // namespace DevService::Content::Images
