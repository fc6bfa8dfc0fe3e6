#pragma once
// KVC4D::SCDownloader: fetches one stored file, by its file SID or by a full URL, into a target
// path, writing the body to the file piece by piece, and resumes a broken transfer with a Range
// request (a server that answers the range with the whole file has the file started over).
// Subclasses get three notifications: error, state change, progress. Reference counted.
// Thread: start, startURL and resume from any thread; everything else on its event loop.
#include "KVC4D/StorageLoader.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace KVC4D {

class SCDownloader : public StorageLoader {
public:
    using DownloadState = TransferState;
    // The receive buffer's size while the body streams.
    static constexpr uint32_t kBufferSize = 32768;

    SCDownloader(ASIO::EventLoop& loop, const StorageSettings& settings);
    ~SCDownloader() override;

    // Throws "SCDownloader[%p] already started" unless Idle. A file SID that cannot stand in one
    // path segment fails the download (OtherError) before any request.
    void start(const std::string& targetPath, const std::string& fileSID);
    // The URL as given, sent without the storage's authorisation.
    void startURL(const std::string& targetPath, const std::string& url);
    // After a failure: reopens the file for appending and asks for the rest.
    void resume();
    // Event loop only: closes the file and returns to Idle (the resume flag off) for a new start.
    void reset() override;

    void finishHeaders(std::string& out) override;
    void reserveBody() override;
    void onBodyData(uint32_t size) override;
    void onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
    void onStateChanged() override;
    void onError(uint32_t kind, int32_t code, const std::string& text) override;

    // Notifications, on the event loop; empty here. An error always comes before Failed.
    virtual void onDownloadError(uint32_t kind, int32_t code, const std::string& text);
    virtual void onStateChanged(uint32_t previous);
    virtual void onProgress(uint64_t bytesInFile);

    std::string targetPath;
    FILE* file = nullptr;
    // Bytes now in the target file: also where a resumed request starts.
    uint64_t bytesInFile = 0;
    // 0 while unknown; a subclass may preset it.
    uint64_t expectedSize = 0;
    // The first open appends to what the target holds.
    bool resumeFlag = false;

protected:
    void transferStateChanged(uint32_t previous) override;
    void transferFailed(uint32_t kind, int32_t code, const std::string& text) override;

private:
    void accept(const std::string& targetPath);
    void doStart();
    void doResume();
    void runRequest();
    bool openFile(bool append);
    void closeFile();
    // The head of an answer arrived: checks it against the range asked for and learns the size.
    bool takeHead();
    bool writeBlock(const uint8_t* data, uint32_t size);
    // The offset the request in flight asked for (0: no Range line).
    uint64_t m_rangeAsked = 0;
    bool m_hasContentRange = false;
    uint64_t m_contentRangeStart = 0;
};

} // namespace KVC4D
