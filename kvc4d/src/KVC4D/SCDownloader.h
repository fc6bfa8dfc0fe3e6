#pragma once
// KVC4D::SCDownloader: fetches one stored file, by its file SID or by a full URL, into a target
// path, writing the body piece by piece to a temporary beside the target (Utils::SafeFile: a link
// planted there is never written through) that replaces the target once complete, and resumes a
// broken transfer with a Range request carrying If-Range with the validator of the answer that
// began the file (its strong ETag, else its Last-Modified). A server that answers the range with
// the whole file, or with a range of another version, has the file started over, so a file is
// never made of two versions.
// Subclasses get three notifications: error, state change, progress. Reference counted.
// Thread: start, startURL and resume from any thread; everything else on its event loop.
#include "KVC4D/StorageLoader.h"
#include "Utils/SafeFile.h"

#include <cstdint>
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

    // Event loop only: closes and removes the temporary of an unfinished transfer (the target
    // stays as it was).
    void discardFile() noexcept;
    bool isFileOpen() const noexcept { return m_file.isOpen(); }
    // The temporary that holds an unfinished transfer; empty when there is none.
    const std::string& partialPath() const noexcept { return m_file.temporary(); }

    std::string targetPath;
    // Bytes now in the file: also where a resumed request starts.
    uint64_t bytesInFile = 0;
    // 0 while unknown; a subclass may preset it.
    uint64_t expectedSize = 0;
    // The first open continues what the target holds.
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
    // The first open of a resumed transfer: a target of the expected size is complete; another
    // regular file's bytes go to a fresh temporary to be continued. False when there is none.
    bool continueTarget();
    void closeFile();
    // The complete file replaces the target; false (failed) when it cannot.
    bool commitFile();
    // The head of an answer arrived: checks it against the range asked for and learns the size.
    bool takeHead();
    // A resumed answer is of the version the file holds (a validator it lacks is no match).
    bool sameVersion() const;
    // Empties the file to write another version from its start; false (failed) when it cannot.
    bool startOver();
    bool writeBlock(const uint8_t* data, uint32_t size);
    // The offset the request in flight asked for (0: no Range line).
    uint64_t m_rangeAsked = 0;
    bool m_hasContentRange = false;
    uint64_t m_contentRangeStart = 0;
    // Validators of the answer that began the file, and of the answer in flight.
    std::string m_fileETag;
    std::string m_fileLastModified;
    std::string m_answerETag;
    std::string m_answerLastModified;
    // expectedSize came from an answer (not preset): another version has it learnt again.
    bool m_sizeLearned = false;
    Utils::SafeFile m_file;
    // The target already held the whole file: there is nothing to write.
    bool m_targetComplete = false;
};

} // namespace KVC4D
