#pragma once
// TKD::TkdAudioPlayer: plays one audio address: downloads it with a TkdDownloader, opens the native
// audio player on the file and mirrors the player in a TkdAudioPlayerState (read again by
// refresh()). A download finished with a pause requested keeps the player paused. The downloaded
// file is deleted 10 s after the player lets go of it. Thread: its UI thread only.
#include "TKD/TkdAudioPlayerState.h"
#include "tkd_api.h"

#include <QString>

#include <memory>

namespace TKD {

class TkdDownloader;
class UiContext;

class TkdAudioPlayer {
public:
    static constexpr int kDeleteFileDelayMs = 10000;

    explicit TkdAudioPlayer(UiContext& ctx);
    ~TkdAudioPlayer();
    TkdAudioPlayer(const TkdAudioPlayer&) = delete;
    TkdAudioPlayer& operator=(const TkdAudioPlayer&) = delete;

    const TkdAudioPlayerState& state() const { return m_state; }
    tkd_ap* handle() const { return m_handle; }
    const QString& filePath() const { return m_filePath; }

    void openURL(const QString& url);
    void refresh();
    // The play/pause button.
    void onPlayAction();
    // fraction of the duration, 0 to 1.
    void seek(double fraction);
    bool isOpened() const { return m_handle || m_downloader; }
    void close();

private:
    void onDownloaderChanged();

    UiContext& m_ctx;
    tkd_ap* m_handle = nullptr;
    std::shared_ptr<TkdDownloader> m_downloader;
    int m_downloaderListener = 0;
    QString m_filePath;
    TkdAudioPlayerState m_state;
};

} // namespace TKD
