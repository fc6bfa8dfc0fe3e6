#pragma once
// NIC::ImageLoader: the HTTP GET of one image record on the engine thread, under the cache's peer
// policy, size bound and deadline. A 2xx body goes to the record (stored on disk) with the
// extension its Content-Type names; a 4xx ends the attempt; a URL the rules refuse (scheme,
// address, size) or a malformed answer fails for the run; any other end retries after the cache's
// growing delay. Each failure reaches the record's bridges. The cache counts the running loaders.
#include "ASIO/BaseHTTPLoader.h"
#include "NIC/ImageData.h"

#include <string>
#include <string_view>

namespace NIC {

class ImageCache;

class ImageLoader : public ASIO::BaseHTTPLoader {
public:
    ImageLoader(ImageCache& cache, ImageData::Ptr image);
    ~ImageLoader() override;

    // Sets the URL and time-out and runs the GET; a failure to start clears the record's loading.
    void start();

    // Letters, digits, '+' and '-' only, not empty.
    static bool isExtension(std::string_view text) noexcept;
    // The extension a Content-Type value names: the subtype of an "image/" type when it is an
    // extension (so "image/svg+xml" gives "svg+xml"); empty otherwise.
    static std::string_view extensionOf(std::string_view contentType) noexcept;

protected:
    ResponseHdr* newResponseHeader() override;
    void onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
    void onStateChanged() override;
    void onError(uint32_t kind, int32_t code, const std::string& text) override;

private:
    ImageCache& m_cache;
    ImageData::Ptr m_image;
    std::string m_extension;
    bool m_ended = false;
    uint32_t m_errorKind = 0;
    int32_t m_errorCode = 0;
};

} // namespace NIC
