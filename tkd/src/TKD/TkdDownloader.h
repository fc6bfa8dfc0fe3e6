#pragma once
// TKD::TkdDownloader: fetches one remote file through the native downloader into the temporary
// folder and tells its listeners on every state change. Made with create() (registers); dispose()
// ends it; never dispose from inside its own notification (defer with a zero delay).
// Thread: its UI thread only.
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {

class UiContext;

class TkdDownloader {
public:
    static constexpr uint32_t kFinished = 200;
    static constexpr uint32_t kFailed = 500;

    static std::shared_ptr<TkdDownloader> create(UiContext& ctx);
    TkdDownloader(UiContext& ctx, tkd_dnl* handle) : m_ctx(ctx), m_handle(handle) {}

    tkd_dnl* handle() const { return m_handle; }
    // maxSize: the most bytes the file may have (0: the native hard bound); kind: what the URL is
    // (TKD_URL_*), which picks the native rules.
    void start(const QString& url, uint64_t maxSize = 0, int32_t kind = TKD_URL_PEER);
    void refresh();
    // Received / expected, 0 without a status or an expected size.
    double progress() const;
    // Of the last refresh: bytes written so far and the size the answer announced (0: none).
    int64_t downloaded() const { return m_status ? m_status->downloaded : 0; }
    int64_t expectedSize() const { return m_status && m_status->expectedSize > 0 ? m_status->expectedSize : 0; }
    bool isFinished() const { return m_status && m_status->state == kFinished; }
    bool isFailed() const { return m_status && m_status->state == kFailed; }
    QString filePath() const;
    void dispose();

    // Change listeners; addListener answers the id removeListener takes.
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void notifyListeners();

    int getRefId() const;
    void setRefId(int id);

    static void __onStateChanged(UiContext& ctx, int32_t index);

private:
    UiContext& m_ctx;
    tkd_dnl* m_handle;
    std::optional<tkd_dnl_Status> m_status;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 1;
};

} // namespace TKD
