#pragma once
// TKD::UxDownloader: a file download for the UI on the engine thread. The UI reads a snapshot
// (expected size, bytes written, state) at any time and is called back through its window's
// queue on every state change. Without a destination set, start() picks a fresh file in the
// application directory's "tmp" folder. Its URLs come from other users: the download follows the
// peer policy of its kind (TKD::peerPolicy: attachments and contact cards from the storage origin
// alone) and fails past its size bound (the announced size when the UI gives one, and the kind's
// bound). Thread: start, destroy, the link, the bound and dstPath on the UI thread;
// the download on the engine thread; status() from any thread.
#include "ASIO/HTTPDownloader.h"
#include "TKD/PeerPolicy.h"
#include "TKD/RefOps.h"
#include "TKE/UIQueue.h"
#include "tkd_api.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TKD {

class UxDownloader : public ASIO::HTTPDownloader {
public:
    using Ptr = RefObj::Ptr<UxDownloader>;
    static constexpr uint32_t kReadChunk = 131072;
    static constexpr uint64_t kMaxBytes = 1ull << 30;

    // On the engine thread's loop; throws without a running engine thread.
    explicit UxDownloader(TKE::UIQueue::Ptr queue);
    ~UxDownloader() override;

    void setLink(const tkd_dnl_Link& link) noexcept { m_link.assign(&link); }
    void setRefId(int32_t refId) noexcept { m_link.setRefId(refId); }
    int32_t refId() const noexcept { return m_link.refId(); }

    void start(const std::string& url);
    // The size the file may have (0: kMaxBytes); for the next start.
    void setMaxSize(uint64_t bytes) noexcept { m_maxSize = bytes && bytes < kMaxBytes ? bytes : kMaxBytes; }
    // What the URL of the next start is loaded for (Peer unless set).
    void setKind(URLKind kind) noexcept { m_kind = kind; }
    // Clears the link, cancels the download (an unfinished file is deleted) and drops the
    // caller's reference.
    void destroy();

    const std::string& dstPath() const noexcept { return m_dstPath; }
    tkd_dnl_Status status() const noexcept;

    // The extension a URL's file gets: the text after its last "." when that is 1 to 8 letters or
    // digits, else "bin".
    static std::string extensionOf(const std::string& url);

protected:
    void onDownloadStateChanged(uint32_t previous) override;
    void onProgress(uint64_t written) override;

private:
    struct Callbacks {
        tkd_dnl_ChangedFn onChanged;
    };

    TKE::UIQueue::Ptr m_queue;
    Link<Callbacks> m_link;
    std::string m_dstPath;
    uint64_t m_maxSize = kMaxBytes;
    URLKind m_kind = URLKind::Peer;
    std::atomic<int64_t> m_expected{0};
    std::atomic<int64_t> m_downloaded{0};
    std::atomic<uint32_t> m_state{0};
};

} // namespace TKD
