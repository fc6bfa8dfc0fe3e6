#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Utils/AppIconWidget.h"
#include "Tallik/Utils/AppIconsCache.h"
#include "Tallik/Utils/LinkFaviconLoader.h"

#include <QBuffer>
#include <QImage>

#include <map>
#include <string>
#include <vector>

using namespace Tallik::Utils;

namespace {

// Native app-icon loaders as the fake hands them out: one int each, its reference id inside.
class AppIconsTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // The link is copied because tests call its callback long after creation. Each Loader sits
        // behind a unique_ptr, so the handle given out stays valid when the vector grows.
        TKD_FAKE_ON(tkd_ai_create, [this](void*, void*, const tkd_ai_Link* link) {
            loaders.push_back(std::make_unique<Loader>());
            loaders.back()->link = *link;
            loaders.back()->refId = int32_t(link->index);
            return static_cast<void*>(loaders.back().get());
        });
        TKD_FAKE_ON(tkd_ai_getRefId, [](void* l) { return static_cast<Loader*>(l)->refId; });
        TKD_FAKE_ON(tkd_ai_setRefId, [](void* l, int32_t id) { static_cast<Loader*>(l)->refId = id; });
    }
    struct Loader {
        tkd_ai_Link link{};
        // Starts as the link's index and is rewritten through tkd_ai_setRefId when the cache moves
        // an icon to another place.
        int32_t refId = -1;
    };
    // PNG is lossless, so tests can compare the decoded pixels with the exact colour.
    static QByteArray png(QColor c)
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(c);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "PNG");
        return bytes;
    }
    // Passes the loader's current refId, not the index it was created with, so a picture sent
    // after a renumbering carries the new number.
    void deliver(Loader& l, const QByteArray& bytes)
    {
        l.link.onIcon(l.refId, reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()));
    }
    std::vector<std::unique_ptr<Loader>> loaders;
};

} // namespace

TEST_F(AppIconsTest, OneLoaderPerKeyAndThePictureReachesTheViews)
{
    AppIconsCache cache(ctx());
    auto a = cache.getIcon("Editor");
    EXPECT_EQ(cache.getIcon("Editor"), a);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_create"), 1u);
    std::unique_ptr<AppIconWidget> view(a->createWidget());
    EXPECT_EQ(view->size(), QSize(24, 24));

    // An empty delivery sets no picture and frees no buffer; the count of 1 further down therefore
    // belongs to the red picture alone.
    deliver(*loaders[0], QByteArray());
    EXPECT_FALSE(a->image().has_value());
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_freeImageBuffer"), 0u);

    deliver(*loaders[0], png(Qt::red));
    ASSERT_TRUE(a->image().has_value());
    EXPECT_EQ(a->image()->pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_freeImageBuffer"), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_addRef"), TKDFake::Core::instance().count("tkd_ai_release"));
    // The view was made before any picture came, so red at its middle shows that a later delivery
    // reaches an existing widget.
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(Qt::red));

    // Bytes that don't decode also drop the red picture set before.
    deliver(*loaders[0], QByteArray("not a picture"));
    EXPECT_FALSE(a->image().has_value());
}

TEST_F(AppIconsTest, DestroyingAMiddleIconRenumbersTheLast)
{
    auto cache = std::make_unique<AppIconsCache>(ctx());
    auto a = cache->getIcon("a");
    auto b = cache->getIcon("b");
    auto c = cache->getIcon("c");
    // The ids are 0, 1 and 2 here. Removing 1 moves the last icon, c, from 2 to 1, so the ids stay
    // without a gap.
    b->_destroy();
    EXPECT_EQ(loaders[2]->refId, 1); // c moved into b's place
    EXPECT_EQ(b->handle(), nullptr);
    deliver(*loaders[2], png(Qt::blue));
    EXPECT_TRUE(c->image().has_value());
    // b's loader is gone: a late picture for its old index reaches c, not the destroyed icon.
    EXPECT_FALSE(b->image().has_value());

    // Ids 0 and 1 remain, so 7 matches no icon: the call has to end in a logged panic, with the
    // null bytes left alone.
    loaders[0]->link.onIcon(7, nullptr, 3);
    EXPECT_FALSE(logs("panic").empty());
    EXPECT_EQ(logs("panic").back(), "Application icon 7 not found");
    cache->dispose();
    EXPECT_EQ(a->handle(), nullptr);
    // One destroy came from b and two from dispose, for a and c; b is not destroyed twice.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_ai_destroy"), 3u);
}

// A picture bigger than the box is filtered down, not point-sampled: thin dark lines every 10 px
// of a 240 px icon average into a light grey instead of vanishing or turning whole columns dark.
TEST_F(AppIconsTest, ALargeIconIsFilteredDownToTheBox)
{
    QImage big(240, 240, QImage::Format_ARGB32);
    big.fill(Qt::white);
    for (int x = 0; x < big.width(); ++x)
        if (x % 10 == 4 || x % 10 == 5)
            for (int y = 0; y < big.height(); ++y) big.setPixelColor(x, y, Qt::black);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    big.save(&b, "PNG");

    AppIconsCache cache(ctx());
    auto icon = cache.getIcon("Large");
    std::unique_ptr<AppIconWidget> view(icon->createWidget());
    deliver(*loaders[0], bytes);
    const QImage shown = view->grab().toImage();
    if (const QByteArray dir = qgetenv("TK_GALLERY_DIR"); !dir.isEmpty())
        shown.save(QString::fromLocal8Bit(dir) + "/app-icon-large.png");
    // Each of the 24 columns covers 10 source columns, 2 of them black: 255 * 8 / 10 = 204. Point
    // sampling would give 0 or 255, far outside the tolerance of 12. The lines are vertical, so
    // one row is enough.
    for (int x = 0; x < 24; ++x) {
        const QColor c = shown.pixelColor(x, 12);
        EXPECT_NEAR(c.red(), 204, 12) << "column " << x;
        EXPECT_EQ(c.red(), c.blue()) << "column " << x;
    }
}

namespace {

class FaviconTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        TKD_FAKE_ON(tkd_fav_create, [this] { return static_cast<void*>(&finder); });
        // State and urls are read at each call, so a test can change what the finder reports while
        // a load is pending.
        TKD_FAKE_ON(tkd_fav_getState, [this](void*) { return state; });
        TKD_FAKE_ON(tkd_fav_getImagesSize, [this](void*) { return int32_t(urls.size()); });
        TKD_FAKE_ON(tkd_fav_getImageUrlByIndex, [this](void*, uint32_t i) {
            // Points into the string held in urls without copying it, so urls must stay unchanged
            // while the text is in use.
            return tkd_EString{urls[i].data(), int32_t(urls[i].size()), 0};
        });
    }
    int finder = 0;
    int32_t state = 1;
    std::vector<std::string> urls;
};

} // namespace

TEST_F(FaviconTest, PageIconsBeforeIcoAndTheSiteIconFirstAmongIco)
{
    urls = {"https://site.test/a/icon.ico", "https://site.test/a/touch.png"};
    // The outer optional tells whether the callback has run, the inner one whether it brought a
    // result.
    std::optional<std::optional<LinkFaviconLoader>> got;
    LinkFaviconLoader::load(ctx(), "https://site.test:8443/a/page?x=1")
        ->then([&](const std::optional<LinkFaviconLoader>* r, std::exception_ptr) { got = *r; });
    ASSERT_EQ(http().sent.size(), 1u);
    EXPECT_EQ(http().sent[0]->request.url, "https://site.test:8443/favicon.ico");
    EXPECT_TRUE(http().sent[0]->request.peerAddress);
    EXPECT_EQ(http().sent[0]->request.maxBodyBytes, LinkFaviconLoader::kMaxSiteIconBytes);
    http().sent[0]->answer(200, "ICO");
    EXPECT_FALSE(got.has_value());
    // The answered icon request isn't enough: with state still 1, a second passes without a
    // result. State 3 is noticed once the clock moves again.
    clock().advance(1000);
    EXPECT_FALSE(got.has_value());
    state = 3;
    clock().advance(1000);
    ASSERT_TRUE(got.has_value() && got->has_value());
    const auto& f = (*got)->favicons;
    ASSERT_EQ(f.size(), 3u);
    // The png goes first although the finder listed it second; the site's own favicon.ico then
    // precedes the other ico.
    EXPECT_EQ(f[0].url, "https://site.test/a/touch.png");
    EXPECT_EQ(f[0].format, "png");
    EXPECT_EQ(f[1].toString(),
              "LinkFavicon{url: https://site.test:8443/favicon.ico, width: 0, height: 0, format: ico}");
    EXPECT_EQ(f[2].url, "https://site.test/a/icon.ico");
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_fav_release"), 1u);
}

TEST_F(FaviconTest, TheSiteIconAddressIsThePageOrigin)
{
    state = 3;
    // The origin has its host in lower case, drops the default port 443, user info, path, query
    // and fragment, and keeps a port such as 8443.
    const std::pair<const char*, const char*> cases[] = {
        {"https://Site.test:443/a/page", "https://site.test/favicon.ico"},
        {"https://ann:pw@site.test/a?q#f", "https://site.test/favicon.ico"},
        {"https://site.test:8443/", "https://site.test:8443/favicon.ico"},
    };
    for (const auto& [page, icon] : cases) {
        // Clearing makes the size check count this page's request alone; the previous one was
        // already answered.
        http().sent.clear();
        LinkFaviconLoader::load(ctx(), page);
        ASSERT_EQ(http().sent.size(), 1u) << page;
        EXPECT_EQ(http().sent[0]->request.url, icon) << page;
        http().sent[0]->answer(404, "");
    }
}

TEST(LinkFaviconText, KeepsTheAddressAsFoundEscapesIncluded)
{
    // Sequences such as %1 and %2 are also QString::arg placeholders: an address put in by one arg
    // call would be altered by the next.
    for (const char* url : {"https://x.test/i.png?u=https%3A%2F%2Fy.test%2Fa", "https://x.test/%1%2/i%3.png"}) {
        const LinkFavicon f{url, 0, 0, "png"};
        EXPECT_EQ(f.toString().toStdString(),
                  "LinkFavicon{url: " + std::string(url) + ", width: 0, height: 0, format: png}");
    }
}

TEST_F(FaviconTest, NoHostStillWaitsForTheFinderAndBadAddressGivesNone)
{
    state = 4;
    urls = {"https://x.test/i.png"};
    std::optional<std::optional<LinkFaviconLoader>> got;
    // Neither page leads to a site icon request, so the single favicon is the finder's. State 4 is
    // set beforehand, and the result is there without advancing the clock.
    for (const char* page : {"mailto:ann@x.test", "http://x.test/page"}) {
        got.reset();
        LinkFaviconLoader::load(ctx(), page)->then([&](const std::optional<LinkFaviconLoader>* r, std::exception_ptr) {
            got = *r;
        });
        EXPECT_TRUE(http().sent.empty()) << page;
        ASSERT_TRUE(got.has_value() && got->has_value()) << page;
        EXPECT_EQ((*got)->favicons.size(), 1u) << page;
    }

    // For an empty address the callback still runs, but with an empty inner optional.
    got.reset();
    LinkFaviconLoader::load(ctx(), "")->then([&](const std::optional<LinkFaviconLoader>* r, std::exception_ptr) {
        got = *r;
    });
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value());
}
