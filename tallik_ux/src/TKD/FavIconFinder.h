#pragma once
// TKD::FavIconFinder: fetches a web page and keeps the URLs of the site icons its link and meta tags
// name, resolved against the page's final URL (after redirects). The UI starts it, polls the state
// until done (3) or failed (4), then reads the URLs. The page is a peer's link: it is loaded under
// the peer policy (plain http allowed) within a deadline. Exports on the UI thread; the page request and
// the parse on the engine thread, which writes the state last.
#include "RefObj.h"
#include "Utils/StrSlice.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ASIO {
class EventLoop;
}
namespace Protocols::HTTP {
class URL;
}

namespace TKD {

class FavIconFinder : public RefObj {
public:
    using Ptr = RefObj::Ptr<FavIconFinder>;
    enum State : int32_t { Created = 0, SettingUp = 1, Loading = 2, Done = 3, Failed = 4 };
    // Pages are read up to the first body chunk that brings them to this many bytes.
    static constexpr uint32_t kMaxPage = 65536;
    static constexpr uint32_t kTimeoutSeconds = 10;

    // loop: where the page request runs; null: the engine thread's.
    explicit FavIconFinder(ASIO::EventLoop* loop = nullptr) noexcept : m_loop(loop) {}

    // UI thread: requests the page ("http://" is put before a URL without an http(s) scheme).
    void start(const std::string& url);
    int32_t state() const noexcept { return m_state.load(std::memory_order_acquire); }
    // Read after a final state only.
    const std::vector<std::string>& urls() const noexcept { return m_urls; }
    const std::string& pageURL() const noexcept { return m_pageURL; }

    // Engine thread: the page request ended.
    void onPage(Utils::StrSlice body, const std::string& finalURL);
    void onFailure() noexcept { m_state.store(Failed, std::memory_order_release); }

    // The icon URLs of page text (up to its first zero byte), resolved against baseURL, appended
    // to out in document order.
    static void parse(Utils::StrSlice page, const std::string& baseURL, std::vector<std::string>& out);

private:
    // Appends the icon reference value, resolved against base, when it is a web URL.
    static void addUrl(const Protocols::HTTP::URL& base, std::string_view value, std::vector<std::string>& out);

    ASIO::EventLoop* m_loop;
    std::string m_pageURL;
    std::vector<std::string> m_urls;
    std::atomic<int32_t> m_state{Created};
};

} // namespace TKD
