// Feeds arbitrary Content-Type values to the image loader's reader: an extension comes only from
// an "image/" value whose whole subtype is letters, digits, '+' and '-', so it can never carry a
// path separator or a dot into the cache's file names.
#include "FuzzLog.h"
#include "NIC/ImageLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string_view value(reinterpret_cast<const char*>(data), size);
    std::string_view ext = NIC::ImageLoader::extensionOf(value);
    if (ext.empty()) return 0;
    if (!NIC::ImageLoader::isExtension(ext) || std::string("image/").append(ext) != value) std::abort();
    for (char c : ext)
        if (c == '/' || c == '.' || c == '\\') std::abort();
    return 0;
}
