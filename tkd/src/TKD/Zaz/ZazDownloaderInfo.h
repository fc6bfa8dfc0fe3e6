#pragma once
// TKD::Zaz::ZazDownloaderInfo: the native downloader's state of one file of a message and the
// bytes received so far (both 0 without a download). A plain value.
#include <cstdint>

namespace TKD::Zaz {

struct ZazDownloaderInfo {
    // tkd_zaz_DownloaderInfo.state.
    enum State : uint32_t { Idle = 0, WaitingToRetry = 1, Downloading = 2, Done = 3, Failed = 4, Cancelled = 5 };

    uint32_t state = 0;
    uint64_t bytesDone = 0;
};

} // namespace TKD::Zaz
