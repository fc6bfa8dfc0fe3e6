/*
 * Turns the callbacks of a loader and a downloader into plain fields that a test can read once its
 * loop has been pumped. The fields are written as the callbacks arrive, so they are final only
 * after finalState is no longer 0 or finished() is true.
 */
#pragma once
// Loaders that record what they were told, for the integration tests.
#include "ASIO/HTTPDownloader.h"
#include "ASIO/HTTPLoader.h"

#include <string>
#include <vector>

namespace TestHTTP {

class Collector : public ASIO::HTTPLoader {
public:
    Collector(ASIO::EventLoop& l) : HTTPLoader(l, nullptr, 4096) {}
    void onStateChanged() override
    {
        if (isFinished()) finalState = state;
    }
    void onError(uint32_t kind, int32_t code, const std::string& text) override
    {
        errKind = kind;
        errCode = code;
        errText = text;
    }
    std::string bodyText() const
    {
        return std::string(reinterpret_cast<const char*>(readBuffer.data()), readBuffer.size());
    }

    uint32_t finalState = 0;
    uint32_t errKind = 0;
    int32_t errCode = 0;
    std::string errText;
};

class Download : public ASIO::HTTPDownloader {
public:
    // The short delay keeps tests with retries fast.
    Download(ASIO::EventLoop& l, uint32_t chunk = 16384) : HTTPDownloader(l, chunk) { retryDelayMs = 1; }
    void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override
    {
        errors.push_back(kind);
        lastCode = code;
        lastText = text;
    }
    // Stores the member, not the argument.
    void onDownloadStateChanged(uint32_t) override { states.push_back(downloadState); }
    void onProgress(uint64_t w) override
    {
        progress = w;
        // cancelAt of 0 means no cancel. It is cleared first, so progress reported during or after
        // cancel() cannot cancel again.
        if (cancelAt && w >= cancelAt) {
            cancelAt = 0;
            cancel();
        }
    }
    bool finished() const { return downloadState == Complete || downloadState == DownloadFailed; }

    std::vector<uint32_t> errors;
    std::vector<uint32_t> states;
    int32_t lastCode = 0;
    std::string lastText;
    uint64_t progress = 0;
    uint64_t cancelAt = 0;
};

} // namespace TestHTTP
