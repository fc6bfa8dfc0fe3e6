// Feeds arbitrary texts to the matchers of links to users' pages: the first line is the web host
// (a fixed one when empty), the rest the message text. Every link found in a text must be a piece of
// it that also matches as a whole link with a dial number of digits; the links' grouping must place
// each link where it stands; actions are one of the three words or empty. Nothing may crash or hang.
#include "FuzzLog.h"
#include "LinkFuzzInput.h"
#include "TKD/Zaz/ZazLinkMatcher.h"
#include "TKD/Zaz/ZazSendUrlsInfo.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const auto [webHost, text] = Fuzz::hostAndText(data, size);

    using TKD::Zaz::ZazLinkMatcher;
    const ZazLinkMatcher matcher(webHost);
    const QStringList links = matcher.isTallikLinkInText(text);
    for (const QString& link : links) {
        if (!text.contains(link)) std::abort();
        const auto whole = matcher.isTallikLink(link);
        if (!whole || whole->dialNumber.isEmpty()) std::abort();
        for (QChar c : whole->dialNumber)
            if (c < '0' || c > '9') std::abort();
        const QString action = ZazLinkMatcher::getActionFromPathComponent(whole->trailingPath);
        if (!action.isEmpty() && action != "call" && action != "chat" && action != "meet") std::abort();
    }
    const TKD::Zaz::ZazSendUrlsInfo info(matcher, links, text);
    qsizetype count = 0;
    for (const auto& [number, list] : info.links())
        for (const auto& url : list) {
            ++count;
            if (url.offset < 0 || url.offset + url.length > text.size()) std::abort();
            if (text.mid(url.offset, url.length) != url.url) std::abort();
        }
    if (count != links.size() || info.pending != static_cast<int>(info.links().size())) std::abort();
    (void)matcher.isTallikLink(text);
    (void)ZazLinkMatcher::getActionFromPathComponent(text);
    return 0;
}
