// The image cache's .meta files: arbitrary file text through the reader (it may refuse a text,
// never crash or read out of bounds), and arbitrary URL and extension pairs through the writer,
// whose text the reader must give back unchanged. Input: a byte of the URL's length share, then
// the bytes, split into the URL and the extension; the whole input is also read as file text.
#include "FuzzLog.h"
#include "NIC/ImageCache.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)NIC::ImageCache::readMeta(Utils::StrSlice(text));
    } catch (const std::exception&) {}
    if (size < 1) return 0;
    const size_t split = (size - 1) * data[0] / 255;
    const std::string url = text.substr(1, split);
    const std::string extension = text.substr(1 + split);
    const std::string meta = NIC::ImageCache::metaText(url, extension);
    NIC::ImageCache::Meta back;
    try {
        back = NIC::ImageCache::readMeta(Utils::StrSlice(meta));
    } catch (const std::exception&) {
        std::abort(); // the writer made a text its reader refuses
    }
    if (back.url != url || back.extension != extension) std::abort();
    return 0;
}
