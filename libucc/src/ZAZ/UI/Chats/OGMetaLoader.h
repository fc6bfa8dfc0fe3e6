#pragma once
// ZAZ::UI::OGMetaLoader: fetches the head of one web page and takes its preview from the Open
// Graph meta tags (og:title, og:description, og:image) and the title element. At most kMaxPage
// bytes are received, non-HTML answers are cut at their first piece, and the body element is never
// scanned; the time-out bounds both a silence of the connection and the whole load (a page that
// trickles is cut there). The link is a URL someone chose: it loads under an HTTPPeerPolicy (http
// or https; an origin that is not the service's own only when every address it and each redirect
// target resolve to is public), and log lines name the page by scheme and host only.
// onCompleted or onFailure reports the end once. Reference counted.
// Thread: its event loop; start() may be called from any thread. The results are read after the
// report.
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/Timer.h"
#include "Utils/StrSlice.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZAZ::UI {

class OGMetaLoader : public ASIO::BaseHTTPLoader {
public:
    static constexpr uint32_t kDefaultTimeout = 20; // seconds; 0: none
    static constexpr uint32_t kMaxPage = 65536;     // reading stops once this much body is held
    static constexpr uint32_t kReadStep = 4096;

    explicit OGMetaLoader(ASIO::EventLoop& loop, uint32_t timeoutSeconds = kDefaultTimeout);
    ~OGMetaLoader() override;

    // The service's own origin (scheme, host and port of serviceURL): trusted as
    // HTTPPeerPolicy::forService says. Before start; none by default, so every host must be public.
    void setServiceOrigin(const std::string& serviceURL);
    // Loads url; a URL that cannot be loaded is logged and reported by onFailure, posted.
    void start(const std::string& url);
    // "scheme://host" of url (no user, port, path or query; controls as '?'), for log lines.
    static std::string schemeAndHost(const std::string& url);
    std::string logName() const { return schemeAndHost(pageURL); }
    // Fills title and the og: values from the tags of page up to its body element. Repeated texts
    // are appended one after the other; a repeated og:image keeps its first occurrence.
    void parsePage(Utils::StrSlice page);
    // Body bytes received so far.
    size_t receivedSize() const noexcept { return m_page.size(); }

    std::string pageURL;
    std::string charset; // of a page that declares one other than UTF-8; only logged
    std::string title;
    std::string ogTitle; // the title element's text when the page has no og:title
    std::string ogDescription;
    std::string ogImage;

protected:
    void onBodyData(uint32_t size) override;
    void onStateChanged() override;
    void onLoadFailed(const std::string& text) override;
    bool followRedirect() override { return true; }

    // The end of the load; the base versions log.
    virtual void onCompleted();
    virtual void onFailure();

    // Reads a meta tag's attributes from p (just after its name) up to its '>' or '/'.
    void parseMetaTag(const char*& p, const char* end);
    // Appends text, trimmed and with character references decoded, to an empty target. Text
    // that is not strict UTF-8 is logged with tagName and dropped.
    void appendDecoded(Utils::StrSlice text, std::string& target, Utils::StrSlice tagName);

private:
    // The first piece: not HTML closes the load; a charset other than UTF-8 is recorded.
    void checkContentType();
    // Closes the load when it is still running after the time-out.
    void armDeadline();
    void finishLoad();

    std::string m_page; // the body received so far
    ASIO::HTTPPeerPolicy m_rules;
    ASIO::Timer::Ptr m_deadline;
    uint32_t m_timeout;
    bool m_closedBySelf = false;
    bool m_contentTypePending = true;
    bool m_reported = false;
};

} // namespace ZAZ::UI
