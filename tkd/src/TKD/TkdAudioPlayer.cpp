/*
 * Takes one audio address from download to playback. openURL starts a downloader, whose change
 * callback opens the native player on the finished file, and refresh copies progress or native
 * state into m_state. At most one of m_downloader and m_handle drives the state: before the native
 * player exists, m_state.status itself records whether the user wants play or pause. close ends
 * either phase and returns to the closed state.
 */
#include "TKD/TkdAudioPlayer.h"

#include "TKD/TkdDownloader.h"
#include "TKD/UiContext.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

namespace TKD {

std::vector<int> TkdAudioPlayerState::generateRandomWavData()
{
    std::vector<int> bars(75);
    for (int& bar : bars) bar = QRandomGenerator::global()->bounded(50, 250);
    return bars;
}

TkdAudioPlayer::TkdAudioPlayer(UiContext& ctx) : m_ctx(ctx)
{
    m_state.waveform = TkdAudioPlayerState::generateRandomWavData();
}

TkdAudioPlayer::~TkdAudioPlayer()
{
    close();
}

void TkdAudioPlayer::openURL(const QString& url)
{
    close();
    m_downloader = TkdDownloader::create(m_ctx);
    m_downloaderListener = m_downloader->addListener([this] { onDownloaderChanged(); });
    m_downloader->start(url);
    m_state.status = TkdAudioPlayerState::closed;
}

void TkdAudioPlayer::refresh()
{
    if (!m_handle) {
        m_state.duration = 0;
        m_state.position = 0;
        if (!m_downloader) {
            m_state.loaded = 0;
            m_state.status = TkdAudioPlayerState::closed;
        } else {
            m_downloader->refresh();
            m_state.loaded = m_downloader->progress();
        }
        return;
    }
    const tkd_ap_Info info = m_ctx.main.ap_info(m_handle);
    // Native times are in milliseconds; the integer division drops the fraction, so 2500 shows as
    // 2 seconds.
    m_state.duration = int(info.duration / 1000);
    // A duration of zero leaves the last position in place and avoids dividing by zero.
    if (info.duration != 0) m_state.position = double(info.position) / double(info.duration);
    m_state.loaded = 1;
    // Native state 1 is shown as playing (3); other native values are taken over as status numbers
    // unchanged.
    m_state.status = info.state == 1 ? int(TkdAudioPlayerState::playing) : int(info.state);
}

void TkdAudioPlayer::onPlayAction()
{
    if (m_state.status == TkdAudioPlayerState::failed) return;
    if (m_handle) {
        if (m_state.status == TkdAudioPlayerState::playing)
            m_ctx.main.ap_pause(m_handle);
        else
            m_ctx.main.ap_play(m_handle);
        refresh();
    } else if (m_downloader) {
        const int s = m_state.status;
        // During the download the button only toggles the wish: closed (0) becomes playRequested
        // (1), the next press gives paused (4), and another gives 1 again.
        m_state.status = s != TkdAudioPlayerState::paused && s != TkdAudioPlayerState::closed
                             ? int(TkdAudioPlayerState::paused)
                             : int(TkdAudioPlayerState::playRequested);
    }
}

void TkdAudioPlayer::seek(double fraction)
{
    if (!m_handle) return;
    const tkd_ap_Info info = m_ctx.main.ap_info(m_handle);
    const double f = std::clamp(fraction, 0.0, 1.0);
    // The fraction is limited first, so 1.5 seeks to the end; 0.25 of 8000 ms seeks to 2000.
    m_ctx.main.ap_setTimeMs(m_handle, uint32_t(double(info.duration) * f));
    refresh();
}

void TkdAudioPlayer::close()
{
    if (m_downloader) {
        m_downloader->removeListener(m_downloaderListener);
        m_downloader->dispose();
        m_downloader.reset();
    }
    if (m_handle) {
        m_ctx.main.ap_destroy(m_handle);
        m_handle = nullptr;
    }
    m_state.duration = 0;
    m_state.position = 0;
    m_state.loaded = 0;
    m_state.status = TkdAudioPlayerState::closed;
    m_state.errorText.reset();
    if (!m_filePath.isEmpty()) {
        // Emptying m_filePath keeps a second close from scheduling the deletion again. The task
        // holds its own copy of the path, so it does not depend on this player still existing.
        const QString path = std::exchange(m_filePath, QString());
        m_ctx.scheduler().after(kDeleteFileDelayMs, [path] { QFile::remove(path); });
    }
}

void TkdAudioPlayer::onDownloaderChanged()
{
    if (m_downloader->isFinished()) {
        // Taking the downloader out of the member first keeps close() from disposing it while its
        // file path is still needed.
        std::shared_ptr<TkdDownloader> finished = std::exchange(m_downloader, nullptr);
        finished->removeListener(m_downloaderListener);
        // A pause asked for during the download outlives close().
        const bool pauseRequested = m_state.status == TkdAudioPlayerState::paused;
        close();
        // Set only after close(), which would otherwise schedule this new file for deletion.
        m_filePath = finished->filePath();
        m_handle = m_ctx.main.ap_create(m_ctx.tkd.tmpStr1(m_filePath));
        refresh();
        if (m_handle) {
            if (pauseRequested || m_state.status == TkdAudioPlayerState::paused)
                m_ctx.main.ap_pause(m_handle);
            else
                m_ctx.main.ap_play(m_handle);
        }
        // Disposal waits for a later scheduler turn because this code runs inside the downloader's
        // own notification; the captured pointer keeps it alive until then.
        m_ctx.scheduler().after(0, [finished] { finished->dispose(); });
    } else if (m_downloader->isFailed()) {
        m_state.status = TkdAudioPlayerState::failed;
        m_state.errorText = QStringLiteral("Media download failed");
    }
}

} // namespace TKD
