#pragma once
// Tallik::Utils::LinkFaviconLoader: the icons of the web page behind a profile card's link: the
// site's "/favicon.ico" (https pages only) and those the native favicon finder collects, other formats before "ico".
#include "Tallik/Utils/LinkFavicon.h"
#include "TallikRest/Completion.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class LinkFaviconLoader {
public:
    static constexpr int kPollMs = 1000;
    // The site icon gets this long; the finder has no limit of its own.
    static constexpr int kDefaultIconTimeoutMs = 30000;
    // The site icon is fetched over https from a public host only, and at most this big.
    static constexpr qint64 kMaxSiteIconBytes = 1024 * 1024;

    // The loader of pageUrl's icons; none for an empty or unparsable address.
    static std::shared_ptr<TallikRest::Completion<std::optional<LinkFaviconLoader>>> load(TKD::UiContext& ctx,
                                                                                          const QString& pageUrl);

    std::vector<LinkFavicon> favicons;
};

} // namespace Tallik::Utils
