/*
 * Serves voicemail media below one prefix, choosing by the name's ending: .mp3 gives generated
 * audio, .txt a sentence naming the voicemail, and other names a 404.
 */
#include "DevService/Content/Media.h"

#include "DevService/Content/Images.h"
#include "DevService/Content/MediaBytes.h"

#include <cstdlib>

namespace DevService::Content::Media {

namespace {

constexpr size_t kMaxSize = 16u * 1024 * 1024;

bool endsWith(const std::string& s, const std::string& tail)
{
    // The length test comes first, as the subtraction would wrap for a string shorter than tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string audio(const std::string& path, size_t size)
{
    // An MPEG frame sync at the start, then the seeded bytes the image area uses.
    std::string out = Images::bytes(path, size);
    // Only the first two bytes differ from Images::bytes; a body of 0 or 1 bytes has no room for
    // the sync and stays as it was.
    if (size >= 2) {
        out[0] = static_cast<char>(0xFF);
        out[1] = static_cast<char>(0xFB);
    }
    return out;
}

std::string transcript(const std::string& name)
{
    return "Hello, this is the voicemail " + name + ". Please call me back.";
}

void install(Host& host)
{
    host.serve("GET", std::string(kPrefix) + "*", [](const HttpRequest& req, HttpResponse& res) {
        const std::string name = req.params.empty() ? std::string() : req.params[0];
        if (endsWith(name, ".mp3")) {
            size_t size = 64000;
            auto it = req.query.find("size");
            // Text without leading digits reads as 0 and gives an empty body, unlike in Images,
            // where it gives the default.
            if (it != req.query.end() && !it->second.empty()) size = std::strtoull(it->second.c_str(), nullptr, 10);
            answerBytes(req, res, audio(req.path, size < kMaxSize ? size : kMaxSize), "audio/mpeg");
        } else if (endsWith(name, ".txt")) {
            // Drops the four characters of .txt, so vm1.txt speaks of voicemail vm1.
            answerBytes(req, res, transcript(name.substr(0, name.size() - 4)), "text/plain; charset=utf-8");
        } else {
            res.status = 404;
            res.contentType = "text/plain";
            res.body = "not found";
        }
    });
}

} // namespace DevService::Content::Media
