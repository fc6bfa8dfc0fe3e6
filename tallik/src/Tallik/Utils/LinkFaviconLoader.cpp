#include "Tallik/Utils/LinkFaviconLoader.h"

#include "TKD/UiContext.h"
#include "TallikRest/HttpClient.h"
#include "TallikUtils/CommonUtils.h"

#include <QUrl>

#include <algorithm>

namespace Tallik::Utils {

namespace {

// The native favicon finder's end states (tkd_fav_getState).
enum FinderState : int32_t { FinderDone = 3, FinderFailed = 4 };

using Result = TallikRest::Completion<std::optional<LinkFaviconLoader>>;

struct Load : std::enable_shared_from_this<Load> {
    Load(TKD::UiContext& c) : ctx(c) {}
    TKD::UiContext& ctx;
    tkd_fav* finder = nullptr;
    Result::Ptr out = Result::make();
    std::vector<LinkFavicon> found;
    std::shared_ptr<TallikRest::HttpExchange> exchange;
    TKD::Scheduler::Id timer = 0;

    void fetchDefaultIcon(const QUrl& page)
    {
        // The page is another user's link: its site icon only over https, from a public host.
        if (page.scheme() != "https" || page.host().isEmpty()) return waitForFinder();
        QUrl origin;
        origin.setScheme(page.scheme());
        origin.setHost(page.host());
        // An origin names the scheme's default port by leaving it out.
        if (page.port(443) != 443) origin.setPort(page.port());
        const QString address = origin.toString(QUrl::FullyEncoded) + "/favicon.ico";
        TallikRest::HttpRequest r;
        r.method = "GET";
        r.url = address;
        r.peerAddress = true;
        r.maxBodyBytes = LinkFaviconLoader::kMaxSiteIconBytes;
        exchange = ctx.single<TallikRest::HttpClient>().transport().send(std::move(r));
        auto self = shared_from_this();
        timer = ctx.scheduler().after(LinkFaviconLoader::kDefaultIconTimeoutMs, [self] {
            self->timer = 0;
            if (auto ex = std::move(self->exchange)) ex->abort();
            self->waitForFinder();
        });
        exchange->result()->then([self, address](const TallikRest::HttpResponse* response, std::exception_ptr) {
            if (!self->exchange) return; // timed out
            self->exchange.reset();
            if (self->timer) self->ctx.scheduler().cancel(self->timer);
            self->timer = 0;
            if (response && response->status == 200) self->found.push_back(LinkFavicon{address, 0, 0, "ico"});
            self->waitForFinder();
        });
    }

    void waitForFinder()
    {
        const int32_t state = ctx.main.fav_getState(finder);
        if (state == FinderDone || state == FinderFailed) return finish();
        auto self = shared_from_this();
        ctx.scheduler().after(LinkFaviconLoader::kPollMs, [self] { self->waitForFinder(); });
    }

    void finish()
    {
        const int32_t n = ctx.main.fav_getImagesSize(finder);
        for (int32_t i = 0; i < n; ++i) {
            const QString url = TKD::Tkd::str(ctx.main.fav_getImageUrlByIndex(finder, static_cast<uint32_t>(i)));
            found.push_back(LinkFavicon{url, 0, 0, TallikUtils::CommonUtils::getExtensionForFilePath(url)});
        }
        ctx.main.fav_release(finder);
        finder = nullptr;
        std::stable_partition(found.begin(), found.end(), [](const LinkFavicon& f) { return f.format != "ico"; });
        out->complete(LinkFaviconLoader{std::move(found)});
    }
};

} // namespace

Result::Ptr LinkFaviconLoader::load(TKD::UiContext& ctx, const QString& pageUrl)
{
    const QUrl page(pageUrl, QUrl::StrictMode);
    if (pageUrl.isEmpty() || !page.isValid()) {
        auto none = Result::make();
        none->complete(std::nullopt);
        return none;
    }
    auto load = std::make_shared<Load>(ctx);
    load->finder = ctx.main.fav_create();
    ctx.main.fav_start(load->finder, ctx.tkd.tmpStr1(pageUrl));
    load->fetchDefaultIcon(page);
    return load->out;
}

} // namespace Tallik::Utils
