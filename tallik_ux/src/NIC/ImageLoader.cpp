#include "NIC/ImageLoader.h"

#include "Log/Log.h"
#include "NIC/ImageCache.h"

#include <cerrno>
#include <exception>

namespace NIC {

namespace {

constexpr uint32_t kReadChunk = 4096;

bool isExtensionChar(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
}

} // namespace

ImageLoader::ImageLoader(ImageCache& cache, ImageData::Ptr image)
    : ASIO::BaseHTTPLoader(cache.loop(), kReadChunk), m_cache(cache), m_image(std::move(image))
{}

ImageLoader::~ImageLoader()
{
    m_image = nullptr;
    if (ImageCache::instance() == &m_cache) m_cache.loaderEnded();
}

bool ImageLoader::isExtension(std::string_view text) noexcept
{
    if (text.empty()) return false;
    for (char c : text)
        if (!isExtensionChar(c)) return false;
    return true;
}

std::string_view ImageLoader::extensionOf(std::string_view contentType) noexcept
{
    const size_t slash = contentType.find('/');
    if (slash == std::string_view::npos || contentType.substr(0, slash) != "image") return {};
    std::string_view rest = contentType.substr(slash + 1);
    return isExtension(rest) ? rest : std::string_view();
}

void ImageLoader::start()
{
    LOG_EVT("NIC::ImageLoader[%p] try load image [%s]", static_cast<void*>(this), m_image->shown().c_str());
    try {
        const ImageCache::Options& o = m_cache.options();
        setIOTimeout(o.ioTimeoutSeconds);
        setDeadline(o.deadlineMs);
        setMaxBodySize(o.maxImageBytes);
        setPeerPolicy(m_cache.peerPolicy(*m_image));
        setURL(m_image->url());
        run();
    } catch (const std::exception& e) {
        LOG_FLT("NIC::ImageLoader fail load image [%s]: %s", m_image->shown().c_str(), e.what());
        m_ended = true;
        ImageData::Ptr image = m_image;
        loop.post([image] { image->loadFailed(true); });
    }
}

ASIO::BaseHTTPLoader::ResponseHdr* ImageLoader::newResponseHeader()
{
    auto* head = new ResponseHdr();
    head->listener = this;
    return head;
}

void ImageLoader::onStatusLine(Utils::StrSlice, uint32_t, Utils::StrSlice)
{
    // A redirect's head names nothing about the image.
    m_extension.clear();
}

void ImageLoader::onHeader(Utils::StrSlice name, Utils::StrSlice value)
{
    if (std::string_view(name.data(), static_cast<size_t>(name.size())) != "Content-Type") return;
    std::string_view ext = extensionOf(std::string_view(value.data(), static_cast<size_t>(value.size())));
    if (!ext.empty()) m_extension.assign(ext);
}

void ImageLoader::onStateChanged()
{
    if (getState() < Failed || m_ended) return;
    m_ended = true;
    const ResponseHdr* head = getResponseHeader();
    const uint32_t status = head ? head->status : 0;
    if (getState() == Done && status >= 200 && status <= 299) {
        LOG_EVT("NIC:: image [%s] loaded %u bytes", m_image->shown().c_str(), readBuffer.size());
        m_image->setData(readBuffer, m_extension, true);
        return;
    }
    LOG_FLT("NIC:: fail load image [%s]", m_image->shown().c_str());
    if (status >= 400 && status <= 499) {
        m_image->loadFailed(false);
        return;
    }
    // Refused by the rules (EACCES: an address that is not public) or answered in a way that
    // asking again does not mend; a 5xx status retries.
    const bool refused = (m_errorKind == ProtocolError && !(status >= 500 && status <= 599)) ||
                         (m_errorKind == TransportError && m_errorCode == EACCES);
    if (refused) {
        m_image->loadFailed(true);
        return;
    }
    m_cache.scheduleRetry(m_image);
}

void ImageLoader::onError(uint32_t kind, int32_t code, const std::string& text)
{
    m_errorKind = kind;
    m_errorCode = code;
    ASIO::BaseHTTPLoader::onError(kind, code, text);
}

} // namespace NIC
