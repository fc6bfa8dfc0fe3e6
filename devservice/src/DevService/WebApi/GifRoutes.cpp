/*
 * Serves a fixed catalogue of generated GIFs through a small JSON search interface. Nothing is
 * stored: a record, its title and its image are all worked out from an index below kCount, so
 * repeated requests agree. answer() sorts out method, image path, key and route in that order;
 * listings collect indexes and hand them to page(), while image requests have gifBytes() encode
 * the file on the spot.
 */
#include "DevService/WebApi/GifRoutes.h"

#include "DevService/WebApi/JsonReply.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace DevService::WebApi {

namespace {

constexpr int kWidth = 200;
constexpr int kFrames = 3;
const char* const kWords[] = {"cat", "dog", "party", "thumbs up", "hello", "wow"};

struct Fixture {
    std::string id, title;
    int height = 0;
};

// The height varies from 100 to 200. Index 7 gives id "tk08", title "dog 2" (word 7 % 6, round 7 /
// 6 + 1) and height 100 + 259 % 101 = 157.
Fixture fixture(int i)
{
    char id[16];
    std::snprintf(id, sizeof id, "tk%02d", i + 1);
    return {id, std::string(kWords[i % 6]) + " " + std::to_string(i / 6 + 1), 100 + (i * 37) % 101};
}

std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string param(const HttpRequest& req, const char* name)
{
    auto it = req.query.find(name);
    return it == req.query.end() ? std::string() : it->second;
}

int number(const HttpRequest& req, const char* name, int fallback, int most)
{
    const std::string v = param(req, name);
    // At most six digits are read, which keeps stoi in range. A sign, a letter or a longer number
    // gives the fallback, while a value that is merely too big is cut: limit=80 becomes 50,
    // limit=-5 becomes 25.
    if (v.empty() || v.size() > 6 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return std::min(std::stoi(v), most);
}

Json record(int i, const std::string& base)
{
    const Fixture f = fixture(i);
    // Sizes are sent as texts, and both renditions point to the same file.
    const Json rendition = {{"url", base + "/media/gifs/" + f.id + "/200w.gif"},
                            {"width", std::to_string(kWidth)},
                            {"height", std::to_string(f.height)}};
    return {{"type", "gif"},
            {"id", f.id},
            {"title", f.title},
            {"images", {{"fixed_width", rendition}, {"original", rendition}}}};
}

Json meta(int status, const char* msg)
{
    return {{"status", status}, {"msg", msg}};
}

void page(const std::vector<int>& found, const std::string& base, const HttpRequest& req, HttpResponse& res)
{
    const int limit = std::max(1, number(req, "limit", 25, GifRoutes::kMaxLimit));
    const int offset = number(req, "offset", 0, 100000);
    Json data = Json::array();
    // An offset past the end gives an empty page, not an error. With 30 found, offset 28 and limit
    // 25 yield two records.
    for (int k = offset; k < static_cast<int>(found.size()) && k < offset + limit; ++k)
        data.push_back(record(found[static_cast<size_t>(k)], base));
    // Counted before data is moved into the reply.
    const int count = static_cast<int>(data.size());
    reply(res, 200,
          {{"data", std::move(data)},
           {"pagination", {{"total_count", found.size()}, {"count", count}, {"offset", offset}}},
           {"meta", meta(200, "OK")}});
}

// Bits of a GIF's LZW stream, least significant first.
struct BitWriter {
    // Fewer than 8 bits are left in acc after each put, so the next code is shifted in just above
    // them.
    std::string bytes;
    uint32_t acc = 0;
    int bits = 0;
    void put(uint32_t code, int size)
    {
        acc |= code << bits;
        bits += size;
        while (bits >= 8) {
            bytes.push_back(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    void flush()
    {
        // Pads the last partial byte with zero bits.
        if (bits > 0) bytes.push_back(static_cast<char>(acc & 0xFF));
        acc = 0;
        bits = 0;
    }
};

// GIF stores 16-bit numbers low byte first: 200 is written as C8 00.
void le16(std::string& out, int v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// One frame's pixels (palette indexes below 128) as LZW data of minimum code size 7: every code a
// literal of 8 bits, with a clear code before the table would grow to 9 bits.
std::string lzw(const std::vector<uint8_t>& pixels)
{
    // With 7-bit colours 128 clears, 129 ends and table entries start at 130. A decoder adds an
    // entry for each literal but the first, so 126 literals fill 130 to 254. One more would take
    // 255 and make it read 9-bit codes.
    constexpr uint32_t kClear = 128, kEnd = 129;
    constexpr int kLiteralsPerClear = 126;
    BitWriter w;
    int run = 0;
    w.put(kClear, 8);
    for (uint8_t p : pixels) {
        if (run == kLiteralsPerClear) {
            w.put(kClear, 8);
            run = 0;
        }
        // The pixel must be below 128, or it would be read as a control or table code.
        w.put(p, 8);
        ++run;
    }
    w.put(kEnd, 8);
    w.flush();
    std::string out;
    // GIF data goes in blocks of at most 255 bytes, each after its length, and a zero length ends
    // it. A frame 100 high makes 20160 bytes: 79 full blocks and one of 15.
    for (size_t at = 0; at < w.bytes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, w.bytes.size() - at);
        out.push_back(static_cast<char>(n));
        out.append(w.bytes, at, n);
    }
    out.push_back('\0');
    return out;
}

} // namespace

bool GifRoutes::handles(const std::string& path)
{
    // Tests prefixes only; paths that name nothing are refused in answer().
    return path.rfind("/v1/gifs", 0) == 0 || path.rfind("/media/gifs/", 0) == 0;
}

std::string GifRoutes::gifBytes(int index)
{
    const Fixture f = fixture(index);
    const int h = f.height;
    std::string out = "GIF89a";
    le16(out, kWidth);
    le16(out, h);
    out.push_back(static_cast<char>(0xF6)); // global table of 128 colours
    out.push_back('\0');
    out.push_back('\0');
    // Palette: 0 background (a tint of the index), 1 the moving bar, the rest grey.
    const uint8_t tint = static_cast<uint8_t>(60 + (index * 53) % 160);
    // For index 4 the tint is 60 + 212 % 160 = 112 and the background 112, 143, 192. The tint
    // stays within 60 to 219, so it fits a byte.
    for (int c = 0; c < 128; ++c) {
        const uint8_t rgb[3] = {c == 0   ? tint
                                : c == 1 ? uint8_t(0x37)
                                         : uint8_t(c * 2),
                                c == 0   ? uint8_t(255 - tint)
                                : c == 1 ? uint8_t(0x40)
                                         : uint8_t(c * 2),
                                c == 0   ? uint8_t(0xC0)
                                : c == 1 ? uint8_t(0xF2)
                                         : uint8_t(c * 2)};
        out.append(reinterpret_cast<const char*>(rgb), 3);
    }
    // Loop for ever.
    out += std::string("\x21\xFF\x0B"
                       "NETSCAPE2.0\x03\x01\x00\x00\x00",
                       19);
    for (int frame = 0; frame < kFrames; ++frame) {
        out += std::string("\x21\xF9\x04\x04", 4); // graphic control: keep the frame
        le16(out, 20);                             // 0.2 s
        // The explicit length matters: without it the text would end at its first zero byte.
        out += std::string("\x00\x00", 2);
        out.push_back(',');
        le16(out, 0);
        le16(out, 0);
        le16(out, kWidth);
        le16(out, h);
        out.push_back('\0');
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * h), 0);
        // The bar is 66 wide and starts at 0, 66 and 133, so it stays inside the row. Each frame
        // repaints the full picture, which wipes the previous bar.
        const int x0 = frame * kWidth / kFrames;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x0 + kWidth / kFrames; ++x) pixels[static_cast<size_t>(y * kWidth + x)] = 1;
        out.push_back(static_cast<char>(7)); // minimum code size
        out += lzw(pixels);
    }
    out.push_back(';');
    return out;
}

void GifRoutes::answer(const std::string& key, const std::string& base, const HttpRequest& req, HttpResponse& res)
{
    const std::string& path = req.path;
    if (req.method != "GET") return reply(res, 405, {{"meta", meta(405, "Method Not Allowed")}});
    // Images come before the key check because the URLs in the records carry no key.
    if (path.rfind("/media/gifs/", 0) == 0) {
        for (int i = 0; i < kCount; ++i)
            if (path == "/media/gifs/" + fixture(i).id + "/200w.gif") {
                res.status = 200;
                res.contentType = "image/gif";
                res.body = gifBytes(i);
                return;
            }
        res.status = 404;
        res.contentType = "text/plain";
        res.body = "not found";
        return;
    }
    // An unset key refuses everyone; otherwise a request without api_key would match it.
    if (key.empty() || param(req, "api_key") != key) return reply(res, 401, {{"meta", meta(401, "Unauthorized")}});
    if (path == "/v1/gifs/trending") {
        std::vector<int> all(kCount);
        for (int i = 0; i < kCount; ++i) all[static_cast<size_t>(i)] = i;
        return page(all, base, req, res);
    }
    if (path == "/v1/gifs/search") {
        const std::string q = lower(param(req, "q"));
        std::vector<int> found;
        // An empty query finds nothing, although find("") would match every title. "CAT" finds
        // "cat 1" to "cat 5".
        for (int i = 0; i < kCount && !q.empty(); ++i)
            if (lower(fixture(i).title).find(q) != std::string::npos) found.push_back(i);
        return page(found, base, req, res);
    }
    for (int i = 0; i < kCount; ++i)
        if (path == "/v1/gifs/" + fixture(i).id)
            return reply(res, 200, {{"data", record(i, base)}, {"meta", meta(200, "OK")}});
    reply(res, 404, {{"data", Json::array()}, {"meta", meta(404, "Not Found")}});
}

} // namespace DevService::WebApi
