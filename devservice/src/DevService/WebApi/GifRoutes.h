#pragma once
// DevService::WebApi::GifRoutes: the animated-image search service on the outside host: records by
// id ("/v1/gifs/<id>"), search ("/v1/gifs/search?q=") and trending ("/v1/gifs/trending"), paged by
// "limit" and "offset", each checking "api_key"; the images themselves under "/media/gifs/". Its
// GIFs are a fixed table of small animations made here. Plain functions; any thread.
#include "DevService/Http.h"

#include <string>

namespace DevService::WebApi {

class GifRoutes {
public:
    static constexpr int kCount = 30;    // fixture images
    static constexpr int kMaxLimit = 50; // the most records of one page

    static bool handles(const std::string& path);
    // base: the host's address, for the image URLs of the records.
    static void answer(const std::string& key, const std::string& base, const HttpRequest& req, HttpResponse& res);
    // The GIF file of fixture index (0 to kCount - 1).
    static std::string gifBytes(int index);
};

} // namespace DevService::WebApi
