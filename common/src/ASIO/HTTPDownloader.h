#pragma once
// ASIO::HTTPDownloader: downloads one URL into one file, streaming the body to disk, checking the
// final size, and continuing a broken transfer with a Range request when the server accepts
// byte ranges. The Range carries If-Range with the first answer's strong ETag (else its
// Last-Modified); a resumed answer must be 206 from the right offset with that same ETag, else the
// file starts over, so a file is never stitched from two versions. A 206 to a request without a
// range fails the transfer. setMaxBodySize bounds the whole file.
// Retries are bounded and spaced out. A failed or abandoned download deletes its file. The bytes go
// to the file through a FileWriter, whose thread writes each full block while the next arrive; a
// write failure is reported at the next bytes or at the end, and Complete comes only once every
// byte is in the file.
// Reference counted like every loader. Thread: its event loop; start() and cancel() from any.
#include "ASIO/BaseHTTPLoader.h"
#include "ASIO/FileWriter.h"
#include "ASIO/Timer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace ASIO {

class HTTPDownloader : public BaseHTTPLoader {
public:
    enum DownloadState : uint32_t {
        Created = 0,
        Opening = 1,
        Requesting = 2,
        Receiving = 3,
        Complete = 200,
        DownloadFailed = 500
    };
    enum DownloadError : uint32_t { FileOpenError = 1, FileWriteError = 2, NetworkError = 3, BadFileSize = 4 };

    // A file at least this large found at the target is unlinked and let go by the writer's closer thread.
    static constexpr uint64_t kSetAsideBytes = 8ull << 20;

    HTTPDownloader(EventLoop& loop, uint32_t readChunk);
    ~HTTPDownloader() override;

    void start(const std::string& url, const std::string& path);
    void cancel();

    virtual void onDownloadError(uint32_t kind, int32_t code, const std::string& text);
    virtual void onDownloadStateChanged(uint32_t previous);
    virtual void onProgress(uint64_t written);

    void finishHeaders(std::string& out) override;
    void watchResponseHeader() override;
    void onStatusLine(Utils::StrSlice line, uint32_t status, Utils::StrSlice reason) override;
    void onHeader(Utils::StrSlice name, Utils::StrSlice value) override;
    void onBodyData(uint32_t size) override;
    void onStateChanged() override;

    // Closes the file on 200 (with every byte received written), closes and deletes it on 500; then
    // onDownloadStateChanged.
    void setDownloadState(uint32_t s);

    std::string sourceUrl;
    std::string targetPath;
    FILE* file = nullptr;
    uint64_t expectedSize = 0;
    uint64_t written = 0;
    uint32_t downloadState = Created;
    bool acceptsRanges = false;
    bool wroteData = false;
    std::atomic<bool> cancelled{false};

    // Retries in a row that bring the file no further than it already was (bytes received again
    // after a restart from 0 do not count) before the download fails, and the first pause between
    // them (doubling up to maxRetryDelayMs).
    uint32_t maxRetries = 5;
    uint32_t retryDelayMs = 1000;
    uint32_t maxRetryDelayMs = 30000;
    uint32_t retries = 0;

private:
    void startStep();
    void retryStep();
    // Sets the source URL and runs the request; a failure to start ends the download.
    void startAttempt();
    void networkFailure();
    void failDownload();
    // Empties the file for a new transfer from byte 0.
    bool truncateFile();
    // truncateFile(); when that fails, reports the write error, ends the download and closes.
    bool restartFile();
    // A regular file of kSetAsideBytes or more at the target (one link, no symlink) is unlinked and
    // its descriptor returned, for the writer's closer thread to close: freeing its blocks would otherwise
    // hold the loop (30 ms for 256 MiB in tmpfs). -1 when there is none; mode: its permissions.
    int setAsideOldFile(uint32_t& mode);
    // Waits for the writes of what arrived and closes the file; false (errno set) when one failed.
    bool closeFile();
    // Stops the writer (writes not begun are dropped) and closes the file.
    void dropFile();

    bool m_rangeRequested = false;
    bool m_hasContentRange = false;
    uint64_t m_rangeStart = 0;
    bool m_sizeFromLength = false;
    // The validator of the bytes in the file (the answer that began it) and the one of this answer.
    std::string m_fileETag;
    std::string m_fileLastModified;
    std::string m_answerETag;
    std::string m_answerLastModified;
    // The most bytes the file has held during this download.
    uint64_t m_furthest = 0;
    Timer::Ptr m_retryTimer;
    std::unique_ptr<FileWriter> m_writer;
    // While a body of known length arrives fast, the socket wakes the loop only once this many
    // bytes are in (SO_RCVLOWAT) instead of once per TLS record, and the TLS layer reads up to
    // kTLSInput at once. The mark stays below what is still to come (ciphertext is never shorter
    // than its plaintext; kTailSlack and the read buffer cover what the TLS layer and the loader
    // hold undelivered) and below a quarter second at the attempt's rate so far, so a slow link is
    // not kept waiting for a batch.
    static constexpr int kReceiveBatch = 256 * 1024;
    static constexpr uint32_t kTLSInput = 256 * 1024;
    static constexpr uint64_t kTailSlack = 2 * kTLSInput;
    static constexpr uint64_t kRateSample = 256 * 1024;
    static constexpr int64_t kRateSampleMs = 20;
    void batchReceive();
    const void* m_markedConnection = nullptr;
    int m_receiveMark = 1;
    std::chrono::steady_clock::time_point m_attemptStart;
    uint64_t m_attemptBase = 0;
};

} // namespace ASIO
