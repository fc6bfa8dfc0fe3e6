#pragma once
// ZAZ::UI::AttachmentDownloader: saves one attachment of a message to a path on disk. A storage
// download that knows the message's attachment part: it fetches the entry's public URI (https
// only, on the storage's origin, never with the storage's credentials, never more than the
// announced size) or its file SID (also for a public URI elsewhere),
// copies the sender's own local file instead when it still exists, retries network errors on a
// timer and reports progress, errors and the end to the client. The client's map holds it.
// Thread: saveAS, abort, cancel, the ui_* steps and the timer on the UI thread; the transfer on the
// client's loop; the local copy on one of the client's file tasks (NetClient::fileTasks, which the
// client's close waits for), which only posts its result to the loop.
#include "KVC4D/SCDownloader.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZAZ::UI {

class AMessage;
class NetClient;

class AttachmentDownloader : public KVC4D::SCDownloader {
public:
    using Ptr = RefObj::Ptr<AttachmentDownloader>;

    enum State : uint32_t {
        NotStarted = 0,
        WaitingRetry = 1,   // a network error happened; the retry timer runs
        Downloading = 2,    // copying or downloading
        Finished = 3,       // every queued attachment is saved
        DownloadFailed = 4, // an error other than a network error ended the download
        Cancelled = 5,      // cancelled or aborted; nothing more is reported
    };

    // Indexes from this value on address the attachments of the quoted message.
    static constexpr int32_t kQuotedBase = 1000000;

    // Retry waits; parameters with their defaults.
    struct Delays {
        uint32_t firstRetryMs = 5000;
        uint32_t laterRetryMs = 30000;
    };

    // What the downloader needs of one attachment entry.
    struct Entry {
        std::string sid;
        std::string publishURI;
        std::string name;
        std::string localPath; // the sender's own copy; empty for others' messages
        uint64_t size = 0;
    };

    // The message's own entries and those of the message it quotes.
    struct Entries {
        std::vector<Entry> items;
        std::vector<Entry> quoted;
    };
    static Entries entriesOf(AMessage* message);

    class Timer : public UITimer {
    public:
        Timer(NetClient* netClient, AttachmentDownloader* owner);
        bool onTimer() override;

        AttachmentDownloader* owner; // plain: the owner stops the timer before it goes
        uint32_t retryCount = 0;
    };

    // UI thread: takes the client's storage settings of this moment and parses the attachment part.
    AttachmentDownloader(NetClient* netClient, AMessage* message, int32_t index);
    // With the entries given rather than read from the message.
    AttachmentDownloader(NetClient* netClient, AMessage* message, int32_t index, std::vector<Entry> items,
                         std::vector<Entry> quotedItems);
    ~AttachmentDownloader() override;

    // Saves the entry at index to path (from the sender's local copy when useLocalCopy and it
    // exists). Accepted only in NotStarted.
    void saveAS(const std::string& path, int32_t index, bool useLocalCopy);
    // Stops a running save and deletes its partial target; the timer stops in every state.
    void abort();
    // abort(), then the client's map lets this downloader go.
    void cancel();

    // The entry at index (own list below kQuotedBase, else the quoted message's); null when absent.
    const Entry* entryAt(int32_t index) const noexcept;
    // name made safe to join to a folder: separators and control characters become '_', a name
    // of only dots becomes "_"; an empty name becomes "attachment"; a name too long for a folder
    // is shortened, keeping its extension (Utils::SafeFile::shortName).
    static std::string safeFileName(std::string_view name);
    // path with its last part shortened as safeFileName shortens a name.
    static std::string withShortName(const std::string& path);
    // What the person is told could not be saved when target cannot be written (reported to
    // Utils::WriteFaults as a file not written).
    static std::string storeName(const std::string& target);
    // True when a public URI may be fetched: https, or http when allowPlain.
    static bool publicURIAllowed(std::string_view uri, bool allowPlain) noexcept;

    State state() const noexcept { return m_state; }
    uint64_t messageTS() const noexcept { return m_messageTS; }
    int32_t index() const noexcept { return m_index; }
    AMessage* message() const noexcept { return m_message.get(); }
    uint64_t expectedBytes() const noexcept { return m_expectedBytes; }
    // Bytes saved so far: finished attachments and the current one.
    uint64_t savedBytes() const noexcept { return m_finishedBytes + m_currentBytes; }
    const std::string& target() const noexcept { return m_target; }
    Timer* timer() const noexcept { return m_timer.get(); }

    // The folder a save with an empty path goes to; empty: such a save fails.
    std::string defaultDirectory;
    Delays delays;

    // Storage notifications (loop): each posts its ui_* step.
    void onDownloadError(uint32_t kind, int32_t code, const std::string& text) override;
    void onStateChanged(uint32_t previous) override;
    void onProgress(uint64_t bytesInFile) override;
    void onBodyData(uint32_t size) override;
    using KVC4D::SCDownloader::onStateChanged;

    void ui_onError(uint32_t kind, int32_t code, const std::string& text);
    void ui_onStateChanged(uint32_t newState, uint32_t previous);
    void ui_onProgress(uint64_t bytesInFile);

private:
    void begin(const std::string& localPath);
    void copyLocal(const std::string& target, const std::string& localPath);
    // On a file task of the client: copies, then hands self and the result to the loop.
    static void copyThread(Ptr self, const std::string& target, const std::string& localPath);
    // UI thread: the target and entry of the first queued index, checked, then the loop's step.
    void downloadNext();
    void io_download(const std::string& target, const Entry& entry, bool byURL);
    // Loop: closes a running load and deletes the target it was writing.
    void removeTarget();
    void raiseBusy();
    void lowerBusy();
    void failSave(uint32_t kind, const std::string& text);
    bool allowPlainText() const;
    // The URI is of the storage's own origin.
    bool fromStorage(const std::string& uri) const;

    RefObj::Ptr<NetClient> m_netClient;
    RefObj::Ptr<AMessage> m_message;
    uint64_t m_messageTS = 0;
    int32_t m_index;
    std::vector<Entry> m_items;
    std::vector<Entry> m_quotedItems;
    std::string m_target;
    std::vector<uint32_t> m_queue;
    State m_state = NotStarted;
    RefObj::Ptr<Timer> m_timer;
    uint64_t m_expectedBytes = 0;
    uint64_t m_finishedBytes = 0;
    uint64_t m_currentBytes = 0;
    bool m_busy = false;
    // Loop: a public link's body may not grow past the entry's size.
    bool m_capped = false;
    uint64_t m_sizeCap = 0;
    std::atomic<bool> m_cancelled{false};
};

} // namespace ZAZ::UI
