// The favicon finder: which link and meta tags name icons, references resolved against the page's
// final URL, and the finder's states against the local content host's icon pages.
#include "DevService/Content/IconPages.h"
#include "TKD/FavIconFinder.h"
#include "TKE/Settings.h"
#include "UxTestSupport/EngineFixture.h"

using namespace UxTest;
namespace Pages = DevService::Content::IconPages;

namespace {

// Checks the icon finder first by its parse function on short HTML texts, then as whole finders
// that load pages from the content host. parsed supplies a base URL two folders deep, so that
// rooted, relative and scheme-relative references resolve to different places. The fixture's find
// starts a finder through the tkd_fav exports and waits for a state of at least 3, where 3 is done
// and 4 is failed; urls then reads the icons by index, and the test releases the finder. SetUp
// makes the content host the service's own, because a page on another loopback address is refused.
std::vector<std::string> parsed(const std::string& html, const std::string& base = "https://site.example/a/b/page.html")
{
    std::vector<std::string> out;
    TKD::FavIconFinder::parse(Utils::StrSlice(html), base, out);
    return out;
}

TEST(FavIconParse, IconTagsAndTheirResolvedReferences)
{
    struct Case {
        const char* html;
        std::vector<std::string> urls;
    };
    // Results come in tag order with duplicates kept. Tag names and rel values match by exact
    // case, so "LINK" and "Icon" give nothing. A missing href or content gives nothing, while an
    // empty one resolves to the base. References are resolved as written, with entities left
    // alone. For "../t.png" the base folder /a/b/ loses its last part, which gives /a/t.png.
    const Case cases[] = {
        {R"(<link rel="icon" href="/favicon.ico">)", {"https://site.example/favicon.ico"}},
        {R"(<link rel="shortcut icon" href="img/i.png">)", {"https://site.example/a/b/img/i.png"}},
        {R"(<link rel="apple-touch-icon" href="../t.png">)", {"https://site.example/a/t.png"}},
        {R"(<link href="//cdn.example/p.png" rel="apple-touch-icon-precomposed">)", {"https://cdn.example/p.png"}},
        {R"(<link rel="icon" href="http://other.example/x.ico">)", {"http://other.example/x.ico"}},
        {R"(<link rel="Icon" href="/x.png">)", {}},
        {R"(<link rel="icon" href="/x.png"/>)", {}},
        {R"(<link rel="stylesheet" href="/s.css">)", {}},
        {R"(<link rel="icon">)", {}},
        {R"(<LINK rel="icon" href="/x.png">)", {}},
        {R"(<link rel="icon" href="javascript:void">)", {}},
        {R"(<meta property="og:image" content="https://img.example/og.png">)", {"https://img.example/og.png"}},
        {R"(<meta name="twitter:image" property="og:image" content="/x.png">)", {}},
        {R"(<meta name="msapplication-tileimage" content="tile.png?v=2">)", {"https://site.example/a/b/tile.png?v=2"}},
        {R"(<meta content="/nameless.png">)", {}},
        {R"(<meta property="og:image">)", {}},
        // A value-less reference is the empty one: the page itself.
        {R"(<link rel="icon" href>)", {"https://site.example/a/b/page.html"}},
        {R"(<link rel="icon" href="">)", {"https://site.example/a/b/page.html"}},
        {R"(<meta name="og:image" content>)", {"https://site.example/a/b/page.html"}},
        {R"(<link rel="icon" href="/one.png"><link rel="icon" href="/one.png">)",
         {"https://site.example/one.png", "https://site.example/one.png"}},
        {R"(<link rel="icon" href="/a&amp;b.png">)", {"https://site.example/a&amp;b.png"}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.html), c.urls) << c.html;
}

TEST(FavIconParse, TheTextEndsAtItsFirstZeroByte)
{
    std::string html = "<link rel=\"icon\" href=\"/before.png\">";
    // Appended as a single character, because a zero inside the literal would end it during the
    // conversion to std::string. html therefore holds both tags, and it is the parser that stops
    // between them.
    html.push_back('\0');
    html += "<link rel=\"icon\" href=\"/after.png\">";
    EXPECT_EQ(parsed(html), std::vector<std::string>{"https://site.example/before.png"});
}

class FavIconFinder : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The host has to run before its URL, with the port in it, can become the web host setting
        // below.
        startContent([](DevService::Content::Host& h) { Pages::install(h); });
        // The content host's origin (on loopback) is the service's own.
        savedWebHost = std::exchange(TKE::Settings::current().webHost,
                                     host->url("").substr(std::string("https://").size()));
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        // Put back after the base fixture is down, so the setting does not change under a finder
        // that is still at work.
        TKE::Settings::current().webHost = savedWebHost;
    }
    std::string savedWebHost;
    // Starts a finder on url and waits for its final state.
    tkd_fav* find(const std::string& url)
    {
        auto* f = tkd_fav_create();
        NativeText text(url);
        tkd_fav_start(f, text.handle());
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. After a
        // timeout the finder is still returned and the caller's state check fails too.
        EXPECT_TRUE(until([&] { return tkd_fav_getState(f) >= 3; })) << url;
        return f;
    }
    // Copies each text, so the list stays valid after the finder is released.
    std::vector<std::string> urls(tkd_fav* f)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < tkd_fav_getImagesSize(f); ++i) {
            tkd_EString s = tkd_fav_getImageUrlByIndex(f, static_cast<uint32_t>(i));
            out.emplace_back(s.ptr, static_cast<size_t>(s.len));
        }
        return out;
    }
};

TEST_F(FavIconFinder, ReferencesResolveAgainstTheRedirectedPage)
{
    tkd_fav* f = find(host->url(Pages::kMoved));
    ASSERT_EQ(tkd_fav_getState(f), 3);
    const std::string origin = host->url("");
    // The relative images land under /content/page/site/, the folder of the page reached after the
    // redirect. The favicon stands first and last because repeated references are not merged.
    const std::vector<std::string> expected = {
        origin + "/favicon.ico",
        origin + "/content/page/site/img/short.png",
        "https://cdn.example.com/touch.png",
        origin + "/content/page/pre.png",
        "https://cdn.example.com/proto.png",
        "https://img.example.com/og.png",
        origin + "/content/page/site/tile.png?v=2",
        origin + "/favicon.ico",
    };
    EXPECT_EQ(urls(f), expected);
    // Index 8 is one past the last of eight entries and answers an empty text.
    EXPECT_EQ(tkd_fav_getImageUrlByIndex(f, static_cast<uint32_t>(expected.size())).len, 0) << "past the end";
    tkd_fav_release(f);
}

TEST_F(FavIconFinder, PagesEndDoneOrFailed)
{
    struct Case {
        std::string path;
        int32_t state;
        std::vector<std::string> urls;
    };
    // A page without icons is still done, with an empty list; only the page that could not be
    // loaded ends in state 4.
    const Case cases[] = {
        {Pages::kNoIcons, 3, {}},
        {Pages::kZeroByte, 3, {host->url("/before.png")}},
        {"/content/page/absent", 4, {}},
        // Cut off at the page limit: the connection closes and what came is parsed, whether the
        // body had a length (its load ends short) or only the close ends it; the icon after the
        // cut is not read.
        {Pages::kLong, 3, {host->url("/early.png")}},
        {Pages::kLongUnframed, 3, {host->url("/early.png")}},
    };
    for (const Case& c : cases) {
        tkd_fav* f = find(host->url(c.path));
        EXPECT_EQ(tkd_fav_getState(f), c.state) << c.path;
        EXPECT_EQ(urls(f), c.urls) << c.path;
        tkd_fav_release(f);
    }
    // The two long pages account for this warning, the absent page for the failure line checked
    // next.
    EXPECT_TRUE(LogCapture::get().has(Log::WRN, "WebPageLoader too much data received"));
    // A failed page is logged by its size, never by its text or path.
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "Load web page failed "));
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, " bytes>"));
    for (uint32_t level : {Log::FLT, Log::WRN}) {
        EXPECT_FALSE(LogCapture::get().has(level, "Lorem ipsum")) << level;
        EXPECT_FALSE(LogCapture::get().has(level, "/content/page/")) << level;
    }
}

TEST_F(FavIconFinder, APageOnAnAddressThatIsNotPublicIsNeverAsked)
{
    // The content host is on loopback; the service's own host is elsewhere.
    const std::string saved = std::exchange(TKE::Settings::current().webHost, "service.test");
    const std::string page = "/content/page/site/index.html";
    // The count is compared before and after, since state 4 alone would not tell a refusal from a
    // request that failed.
    const size_t before = host->count(page);
    tkd_fav* f = find(host->url(Pages::kIcons));
    EXPECT_EQ(tkd_fav_getState(f), 4);
    EXPECT_EQ(host->count(page), before);
    tkd_fav_release(f);
    // Restores the content host's address set by SetUp; the fixture's savedWebHost holds the older
    // value, from before SetUp.
    TKE::Settings::current().webHost = saved;
}

TEST_F(FavIconFinder, AUrlWithoutSchemeIsAskedForOverHttp)
{
    // One failure is scripted for this page. The plain HTTP attempt ends before a page is served,
    // so the failure is left for the second start, and the third one succeeds.
    host->fail("/content/page/site/index.html", 1);
    auto finder = makeRef<TKD::FavIconFinder>();
    const std::string bare = host->url(Pages::kIcons).substr(std::string("https://").size());
    finder->start(bare);
    // Read right after start, so the scheme is added at once and not when an answer arrives.
    EXPECT_EQ(finder->pageURL(), "http://" + bare);
    ASSERT_TRUE(until([&] { return finder->state() >= 3; }));
    EXPECT_EQ(finder->state(), 4) << "plain HTTP to a TLS port fails";

    finder->start(host->url(Pages::kIcons));
    EXPECT_EQ(finder->pageURL(), host->url(Pages::kIcons)) << "an https URL as given";
    ASSERT_TRUE(until([&] { return finder->state() >= 3; }));
    EXPECT_EQ(finder->state(), 4) << "the scripted 503";
    // start must take the state back below 3 before it returns. Otherwise the wait would end at
    // once on the 4 of the previous run.
    finder->start(host->url(Pages::kIcons));
    ASSERT_TRUE(until([&] { return finder->state() >= 3; }));
    EXPECT_EQ(finder->state(), 3) << "started again";
    EXPECT_EQ(finder->urls().size(), 8u);
}

TEST_F(FavIconFinder, TheFinderOutlivesAnEarlyRelease)
{
    auto* f = tkd_fav_create();
    NativeText text(host->url(Pages::kIcons));
    tkd_fav_start(f, text.handle());
    // release returns the references that remain. The test's own is gone, so f must not be used
    // from here on.
    EXPECT_GT(tkd_fav_release(f), 0u) << "the request holds it";
    // The loader's destructor line marks the end of the request, so the fixture is not taken down
    // while the page is still loading.
    ASSERT_TRUE(until([&] { return LogCapture::get().has(Log::MA1, "::~WebPageLoader("); }));
}

} // namespace
