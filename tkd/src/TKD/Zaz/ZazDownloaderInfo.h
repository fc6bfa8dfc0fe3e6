#pragma once
// TKD::Zaz::ZazDownloaderInfo: the native downloader's state of one file of a message and the
// bytes received so far (both 0 without a download). A plain value.
#include <cstdint>

namespace TKD::Zaz {

struct ZazDownloaderInfo {
    uint32_t state = 0;
    int64_t bytesDone = 0;
};

} // namespace TKD::Zaz
