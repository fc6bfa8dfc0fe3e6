/*
 * Loads a web page and collects the icon URLs its link and meta tags name. start runs on the UI
 * thread and hands a loader to the event loop; the page comes back through onPage, which parses it
 * into m_urls and only then stores the final state. That store releases the list to the thread
 * whose state() acquires it, so the list may be read only after a final state.
 */
#include "TKD/FavIconFinder.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "Protocols/HTTP/Reference.h"
#include "Protocols/HTTP/URL.h"
#include "TKD/PeerPolicy.h"
#include "TKD/WebPageLoader.h"
#include "TKE/EngineThread.h"
#include "Utils/HtmlIterator.h"

#include <cstring>
#include <exception>
#include <string_view>

namespace TKD {

namespace {

bool hasWebScheme(std::string_view url) noexcept
{
    return url.starts_with("http://") || url.starts_with("https://");
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> accepted) noexcept
{
    for (std::string_view a : accepted)
        if (value == a) return true;
    return false;
}

std::string_view viewOf(Utils::StrSlice s) noexcept
{
    return s.data() ? std::string_view(s.data(), static_cast<size_t>(s.size())) : std::string_view();
}

// The first attribute of the tag named exactly name.
const Utils::HtmlIterator::Attribute* attribute(const Utils::HtmlIterator::Token& tag, std::string_view name) noexcept
{
    for (const auto& a : tag.attributes)
        if (viewOf(a.name) == name) return &a;
    return nullptr;
}

// The tag's icon reference, or null.
const Utils::HtmlIterator::Attribute* iconOf(const Utils::HtmlIterator::Token& tag) noexcept
{
    const std::string_view name = viewOf(tag.name);
    if (name == "link") {
        const auto* rel = attribute(tag, "rel");
        // The whole rel value must equal one of the four: "icon" passes, "icon mask" does not.
        if (!rel ||
            !isOneOf(viewOf(rel->value), {"icon", "shortcut icon", "apple-touch-icon", "apple-touch-icon-precomposed"}))
            return nullptr;
        return attribute(tag, "href");
    }
    if (name == "meta") {
        const auto* content = attribute(tag, "content");
        if (!content) return nullptr;
        const auto* key = attribute(tag, "name");
        // property counts only when the tag has no name attribute; a name that does not fit is not
        // made good by a property that does.
        if (!key) key = attribute(tag, "property");
        if (!key || !isOneOf(viewOf(key->value), {"msapplication-tileimage", "og:image"})) return nullptr;
        return content;
    }
    return nullptr;
}

} // namespace

void FavIconFinder::start(const std::string& url)
{
    LOG_MA1("FavIconFinder[%p]::start url = %s", static_cast<void*>(this), Log::urlHost(url).c_str());
    if (url.empty()) return;
    ASIO::EventLoop* loop = m_loop ? m_loop : TKE::EngineThread::instance();
    if (!loop) {
        LOG_PNC("FavIconFinder[%p]::start without the engine thread", static_cast<void*>(this));
        m_state.store(Failed, std::memory_order_release);
        return;
    }
    m_pageURL = hasWebScheme(url) ? url : "http://" + url;
    m_urls.clear();
    m_state.store(SettingUp, std::memory_order_release);
    // The loader gets a counted pointer to this finder, so the finder must itself be held by
    // counted pointers when start is called.
    auto request = makeRef<WebPageLoader>(*loop, Ptr(this));
    try {
        request->setIOTimeout(kTimeoutSeconds);
        // A chat link's page: plain http too, public addresses only, the whole request bounded.
        ASIO::HTTPPeerPolicy policy = peerPolicy();
        policy.httpsOnly = false;
        request->setPeerPolicy(std::move(policy));
        // 2 * 10 * 1000 = 20000 ms for the whole request, twice the I/O timeout set above.
        request->setDeadline(2 * kTimeoutSeconds * 1000);
        request->setURL(m_pageURL);
        // Stored before run, because the engine thread may write Done or Failed at once and a
        // later Loading would overwrite it.
        m_state.store(Loading, std::memory_order_release);
        request->run();
    } catch (const std::exception& e) {
        LOG_FLT("Load web page failed 0 data %s: %s", Log::textSize({}).c_str(), e.what());
        m_state.store(Failed, std::memory_order_release);
    }
}

void FavIconFinder::onPage(Utils::StrSlice body, const std::string& finalURL)
{
    parse(body, finalURL, m_urls);
    m_state.store(Done, std::memory_order_release);
}

void FavIconFinder::parse(Utils::StrSlice page, const std::string& baseURL, std::vector<std::string>& out)
{
    // The size test keeps memchr away from the pointer of an empty slice, which may be null.
    const void* zero = page.size() > 0 ? std::memchr(page.data(), 0, static_cast<size_t>(page.size())) : nullptr;
    if (zero) page = Utils::StrSlice(page.data(), static_cast<int32_t>(static_cast<const char*>(zero) - page.data()));
    std::unique_ptr<Protocols::HTTP::URL> base;
    try {
        base = std::make_unique<Protocols::HTTP::URL>(baseURL);
    } catch (const std::exception& e) {
        LOG_FLT("FavIconFinder bad page URL [%s]: %s", Log::urlHost(baseURL).c_str(), e.what());
        // Nothing can be resolved without a base, so out stays as it was; onPage still ends in
        // Done, then with no URLs.
        return;
    }
    Utils::HtmlIterator it(page);
    for (;;) {
        const Utils::HtmlIterator::Token& tag = it.next();
        if (tag.kind == Utils::HtmlIterator::EndOfText) return;
        // Both wanted names, link and meta, have four letters, so the length alone drops a tag
        // such as script before its attributes are searched.
        if (tag.kind != Utils::HtmlIterator::StartTag || tag.name.size() != 4) continue;
        const Utils::HtmlIterator::Attribute* icon = iconOf(tag);
        // An attribute without "=" has an empty value.
        if (!icon) continue;
        addUrl(*base, viewOf(icon->value), out);
    }
}

void FavIconFinder::addUrl(const Protocols::HTTP::URL& base, std::string_view value, std::vector<std::string>& out)
{
    // Relative references resolve against the page's final URL; only web URLs are kept.
    std::string url = Protocols::HTTP::resolveReference(base, value);
    // Tested after resolving, so "/a.png" on a web page is kept as a full URL while a "data:"
    // reference is dropped.
    if (hasWebScheme(url)) out.push_back(std::move(url));
}

} // namespace TKD
