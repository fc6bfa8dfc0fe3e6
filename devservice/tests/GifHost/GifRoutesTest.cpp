// The animated-image search of the outside host without a network: the key, records by id,
// paging of search and trending, and the GIF files' frame structure.
#include "DevService/WebApi/GifRoutes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using DevService::HttpRequest;
using DevService::HttpResponse;
using DevService::WebApi::GifRoutes;
using Json = nlohmann::json;

namespace {

const std::string kKey = "k3y";
const std::string kBase = "https://127.0.0.1:9";

// Calls the handler directly, so no server or socket is involved; the query goes in as a ready map
// rather than as URL text.
HttpResponse get(const std::string& path, std::map<std::string, std::string> query)
{
    HttpRequest req;
    req.method = "GET";
    req.path = path;
    req.query = std::move(query);
    HttpResponse res;
    GifRoutes::answer(kKey, kBase, req, res);
    return res;
}

TEST(GifRoutes, EveryCallButTheImagesChecksTheKey)
{
    // Each path is asked three times: with no key, with a wrong one and with the right one. The
    // spare q does no harm where nothing is searched.
    for (const char* path : {"/v1/gifs/tk01", "/v1/gifs/search", "/v1/gifs/trending"}) {
        EXPECT_EQ(get(path, {}).status, 401) << path;
        EXPECT_EQ(get(path, {{"api_key", "other"}}).status, 401) << path;
        EXPECT_EQ(get(path, {{"api_key", kKey}, {"q", "cat"}}).status, 200) << path;
    }
    // Images are served without a key, so an unknown id gives 404 here and not 401.
    EXPECT_EQ(get("/media/gifs/tk01/200w.gif", {}).status, 200);
    EXPECT_EQ(get("/media/gifs/nope/200w.gif", {}).status, 404);
}

TEST(GifRoutes, ARecordByIdGivesItsFixedWidthRenditionAsTexts)
{
    const Json j = Json::parse(get("/v1/gifs/tk02", {{"api_key", kKey}}).body);
    EXPECT_EQ(j["data"]["id"], "tk02");
    const Json& fw = j["data"]["images"]["fixed_width"];
    EXPECT_EQ(fw["width"], "200");
    EXPECT_TRUE(fw["height"].is_string());
    EXPECT_EQ(fw["url"], kBase + "/media/gifs/tk02/200w.gif");
    // The key is right, so the 404 is about the id alone.
    EXPECT_EQ(get("/v1/gifs/zz99", {{"api_key", kKey}}).status, 404);
}

TEST(GifRoutes, SearchAndTrendingPageByLimitAndOffset)
{
    // count is the size of the page, total the number of matches before paging. firstId is null
    // where the page is empty.
    struct Case {
        const char* path;
        std::map<std::string, std::string> query;
        size_t count;
        int total, offset;
        const char* firstId;
    };
    // Trending has 30 records: without a limit 25 come, offset 25 leaves the 5 from tk26 on, and
    // limit 500 gives no more than the 30. Search ignores case; of the 5 party matches offset 4
    // leaves one, though limit is 2. A limit that is no number does not fail the call.
    const Case cases[] = {
        {"/v1/gifs/trending", {}, 25, 30, 0, "tk01"},
        {"/v1/gifs/trending", {{"offset", "25"}}, 5, 30, 25, "tk26"},
        {"/v1/gifs/trending", {{"limit", "500"}}, 30, 30, 0, "tk01"},
        {"/v1/gifs/search", {{"q", "Party"}}, 5, 5, 0, "tk03"},
        {"/v1/gifs/search", {{"q", "party"}, {"limit", "2"}, {"offset", "4"}}, 1, 5, 4, "tk27"},
        {"/v1/gifs/search", {{"q", "nothing like it"}}, 0, 0, 0, nullptr},
        {"/v1/gifs/search", {{"q", "cat"}, {"limit", "x"}}, 5, 5, 0, "tk01"},
    };
    for (const Case& c : cases) {
        auto query = c.query;
        query["api_key"] = kKey;
        const Json j = Json::parse(get(c.path, query).body);
        // Has to be an ASSERT: data[0] below must not be read from an empty array.
        ASSERT_EQ(j["data"].size(), c.count) << c.path;
        EXPECT_EQ(j["pagination"]["total_count"], c.total) << c.path;
        EXPECT_EQ(j["pagination"]["offset"], c.offset) << c.path;
        EXPECT_EQ(j["pagination"]["count"], c.count) << c.path;
        if (c.firstId) {
            EXPECT_EQ(j["data"][0]["id"], c.firstId) << c.path;
        }
    }
}

TEST(GifRoutes, AFixtureIsALoopingGifOfThreeFramesInItsRecordsSize)
{
    const Json rec = Json::parse(get("/v1/gifs/tk05", {{"api_key", kKey}}).body)["data"];
    // gifBytes counts from 0 and the ids from 1, so index 4 is tk05.
    const std::string gif = GifRoutes::gifBytes(4);
    ASSERT_EQ(gif.substr(0, 6), "GIF89a");
    // GIF sizes are 16 bits, low byte first: C8 00 is 200. The casts keep bytes from 0x80 up from
    // turning negative.
    const int w = uint8_t(gif[6]) | uint8_t(gif[7]) << 8, h = uint8_t(gif[8]) | uint8_t(gif[9]) << 8;
    EXPECT_EQ(std::to_string(w), rec["images"]["fixed_width"]["width"]);
    EXPECT_EQ(std::to_string(h), rec["images"]["fixed_width"]["height"]);
    // This application extension is what makes players loop the animation.
    EXPECT_NE(gif.find("NETSCAPE2.0"), std::string::npos);
    // Walk the blocks after the 128-colour table: three image descriptors, then the trailer.
    size_t at = 13 + 128 * 3;
    int frames = 0;
    while (at < gif.size() && gif[at] != ';') {
        // An extension is '!' and a label; skipping both leaves at on the length of its first
        // sub-block.
        if (gif[at] == '!') {
            at += 2;
        } else {
            ASSERT_EQ(gif[at], ',');
            ++frames;
            at += 10 + 1; // descriptor, minimum code size
        }
        while (uint8_t n = uint8_t(gif[at])) at += n + 1u;
        // Steps over the zero length that ends a chain of sub-blocks, to the next block's first
        // byte.
        ++at;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(at, gif.size() - 1) << "ends with the trailer";
}

} // namespace
