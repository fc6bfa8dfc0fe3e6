#pragma once
// TKD::WebPageLoader: the page request of a favicon finder: a streamed GET that keeps the body up to
// the finder's page limit and then closes its connection, and tells the finder how it ended (a 2xx
// page cut at the limit is a page, parsed as far as it came). Holds its finder.
#include "ASIO/BaseHTTPLoader.h"
#include "TKD/FavIconFinder.h"

#include <string>

namespace TKD {

class WebPageLoader : public ASIO::BaseHTTPLoader {
public:
    WebPageLoader(ASIO::EventLoop& loop, FavIconFinder::Ptr finder);
    ~WebPageLoader() override;

protected:
    void onBodyData(uint32_t size) override;
    void onStateChanged() override;
    void onRedirectURL(const Protocols::HTTP::URL& from, const Protocols::HTTP::URL& to) override;

private:
    FavIconFinder::Ptr m_finder;
    const std::string m_pageURL;
    std::string m_page;
    std::string m_finalURL;
    bool m_ended = false;
    // The body reached the page limit and its connection was closed.
    bool m_cut = false;
};

} // namespace TKD
