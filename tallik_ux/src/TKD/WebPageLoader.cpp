#include "TKD/WebPageLoader.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "ASIO/ClientConnection.h"

namespace TKD {

namespace {

constexpr uint32_t kReadChunk = 4096;

} // namespace

WebPageLoader::WebPageLoader(ASIO::EventLoop& loop, FavIconFinder::Ptr finder)
    : ASIO::BaseHTTPLoader(loop, kReadChunk), m_finder(std::move(finder)), m_pageURL(m_finder->pageURL())
{
    LOG_MA1("WebPageLoader[%p]::WebPageLoader(%p)", static_cast<void*>(this), static_cast<void*>(m_finder.get()));
    setStreamBody(true);
}

WebPageLoader::~WebPageLoader()
{
    LOG_MA1("WebPageLoader[%p]::~WebPageLoader(%p)", static_cast<void*>(this), static_cast<void*>(m_finder.get()));
}

void WebPageLoader::onRedirectURL(const Protocols::HTTP::URL&, const Protocols::HTTP::URL& to)
{
    m_finalURL = to.getText();
}

void WebPageLoader::onBodyData(uint32_t size)
{
    if (isFinished() || m_cut) return;
    m_page.append(reinterpret_cast<const char*>(readBuffer.data()), size);
    if (m_page.size() >= FavIconFinder::kMaxPage) {
        LOG_WRN("WebPageLoader too much data received [%u] for [%s], close connection",
                static_cast<uint32_t>(m_page.size()), Log::urlHost(m_pageURL).c_str());
        // The page is read as far as the finder wants it: the load then ends as one whose
        // connection closed (failed for a body with a length or chunks), yet what came is parsed.
        m_cut = true;
        if (std::shared_ptr<ASIO::ClientConnection> conn = connection) closeConnection(conn);
    }
}

void WebPageLoader::onStateChanged()
{
    if (getState() < Failed || m_ended) return;
    m_ended = true;
    const ResponseHdr* head = getResponseHeader();
    if ((getState() == Done || m_cut) && head && head->status >= 200 && head->status <= 299) {
        m_finder->onPage(Utils::StrSlice(m_page), m_finalURL.empty() ? m_pageURL : m_finalURL);
        return;
    }
    // The third-party page stays out of the log: its size stands in for its text.
    LOG_FLT("Load web page failed %u data %s", static_cast<uint32_t>(m_page.size()), Log::textSize(m_page).c_str());
    m_finder->onFailure();
}

} // namespace TKD
