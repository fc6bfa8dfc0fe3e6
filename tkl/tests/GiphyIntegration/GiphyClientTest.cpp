// The animated-image client against the local service's outside host over real TLS: records by
// id, pages of a search and of the trending list, the key, reports after close, and no log lines.
#include "RestSupport/DevServiceRuns.h"
#include "DevService/WebApi/OutsideHost.h"
#include "TKDFake/Core.h"
#include "TKL/Giphy/GiphyClient.h"

#include <optional>

namespace {

using TKL::Giphy::GiphyClient;
using TKL::Giphy::GiphyPage;
using TKL::Giphy::GiphyRecord;

// Gives each test a host that expects the key "k3y" and a client that sends it. The gif and search
// helpers turn the callback calls into plain return values by running the loop until the report is
// in.
class GiphyClientTest : public RestSupport::DevServiceRuns {
protected:
    void SetUp() override
    {
        DevServiceRuns::SetUp();
        // The host has to exist once the base set-up returns, because its address is read here;
        // beforeStart is where it is made.
        ctx->setHostSetting([url = outside->baseUrl()](const std::string& name) -> std::optional<std::string> {
            if (name == GiphyClient::kHostSetting) return url;
            return std::nullopt;
        });
        client = std::make_shared<GiphyClient>(*ctx, "k3y");
    }
    void beforeStart() override
    {
        DevService::WebApi::OutsideHost::Settings settings;
        // Must equal the key given to the client in SetUp, or the lookups come back empty as in
        // the wrong-key test.
        settings.gifKey = "k3y";
        outside = std::make_unique<DevService::WebApi::OutsideHost>(*server, *module, settings);
    }
    void afterStop() override { outside.reset(); }

    std::optional<GiphyRecord> gif(GiphyClient& c, const QString& id)
    {
        // A separate flag, because an empty record is a valid report and could not be told from no
        // report at all.
        bool done = false;
        std::optional<GiphyRecord> out;
        c.gif(id, [&](std::optional<GiphyRecord> r) {
            out = std::move(r);
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return out;
    }
    std::optional<GiphyPage> search(GiphyClient& c, const QString& text, int offset)
    {
        bool done = false;
        std::optional<GiphyPage> out;
        c.search(text, offset, [&](std::optional<GiphyPage> p) {
            out = std::move(p);
            done = true;
        });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return out;
    }

    std::unique_ptr<DevService::WebApi::OutsideHost> outside;
    std::shared_ptr<GiphyClient> client;
};

TEST_F(GiphyClientTest, ARecordByIdGivesTheFixedWidthRendition)
{
    const auto r = gif(*client, "tk02");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, "tk02");
    EXPECT_EQ(r->width, "200");
    EXPECT_FALSE(r->height.isEmpty());
    EXPECT_EQ(r->url, QString::fromStdString(outside->baseUrl()) + "/media/gifs/tk02/200w.gif");
    EXPECT_FALSE(gif(*client, "zz99")) << "unknown id";
    // The callback still has to run for an empty id, otherwise the wait inside gif would fail.
    EXPECT_FALSE(gif(*client, "")) << "no id, no call";
}

TEST_F(GiphyClientTest, SearchAndTrendingComeInPagesOf25)
{
    struct Case {
        const char* text;
        int offset;
        size_t count;
        int total;
    };
    const Case cases[] = {{"", 0, 25, 30},
                          {"", 25, 5, 30},
                          {"party", 0, 5, 5},
                          {"thumbs up", 0, 5, 5},
                          {"no such thing", 0, 0, 0}};
    // An empty text asks for the trending list: of 30 entries the first page brings 25 and offset
    // 25 the last 5. A search without hits is still a page, with no records and a total of 0.
    for (const Case& c : cases) {
        const auto page = search(*client, c.text, c.offset);
        ASSERT_TRUE(page) << c.text;
        EXPECT_EQ(page->records.size(), c.count) << c.text;
        EXPECT_EQ(page->totalCount, c.total) << c.text;
        EXPECT_EQ(page->offset, c.offset) << c.text;
    }
    const auto seen = outside->requests();
    ASSERT_FALSE(seen.empty());
    // Looks at the newest request, so "no such thing" has to stay the last case. Its spaces go out
    // as plus signs.
    EXPECT_NE(seen.back().target.find("/v1/gifs/search?api_key=k3y&q=no+such+thing&limit=25&offset=0"),
              std::string::npos)
        << seen.back().target;
}

TEST_F(GiphyClientTest, AWrongKeyGivesNothing)
{
    auto other = std::make_shared<GiphyClient>(*ctx, "wrong");
    // A refused key gives the same empty result as an unknown id; the caller gets no error to tell
    // them apart.
    EXPECT_FALSE(gif(*other, "tk01"));
    EXPECT_FALSE(search(*other, "cat", 0));
}

TEST_F(GiphyClientTest, NoReportAfterCloseAndNoLogLines)
{
    // Clears what the fake core has recorded so far, so that the log check below reads only lines
    // from this test.
    TKDFake::Core::instance().reset();
    bool reported = false;
    client->search("cat", 0, [&](std::optional<GiphyPage>) { reported = true; });
    // Closed before the loop has run, so the "cat" search is still open at this point.
    client->close();
    // A later call still reports; the closed one never does.
    ASSERT_TRUE(search(*client, "dog", 0));
    // The "dog" search ran the loop until its own report, which gave the closed call time to
    // report if it were going to.
    EXPECT_FALSE(reported);
    for (const auto& line : TKDFake::Core::instance().logs()) {
        EXPECT_EQ(line.text.find("k3y"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("gifs"), std::string::npos) << line.text;
    }
}

TEST(GiphyAnswers, MalformedAnswersThrow)
{
    const char* bad[] = {
        "",
        "[]",
        R"({"data": []})",
        R"({"data": {"id": "a"}})",
        R"({"data": {"id": "a", "images": {"fixed_width": {"url": "u", "width": 200, "height": "1"}}}})",
    };
    // The bodies go from no JSON at all to a nearly complete record whose width is a number. Sizes
    // are read as text, so that one must throw too.
    for (const char* body : bad) EXPECT_ANY_THROW(GiphyClient::readRecord(body)) << body;
    EXPECT_ANY_THROW(GiphyClient::readPage(R"({"data": {}})"));
    const GiphyPage p = GiphyClient::readPage(
        R"({"data": [{"id": "a", "images": {"fixed_width": {"url": "u", "width": "2", "height": "3"}}}],
            "pagination": {"offset": -4, "total_count": 1}})");
    ASSERT_EQ(p.records.size(), 1u);
    // The answer has nothing for the record's second field, which is left empty instead of failing
    // the page.
    EXPECT_EQ(p.records[0], (GiphyRecord{"a", "", "u", "2", "3"}));
    EXPECT_EQ(p.offset, 0) << "a negative offset reads as 0";
}

} // namespace
