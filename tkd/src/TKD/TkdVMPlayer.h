#pragma once
// TKD::TkdVMPlayer: one voicemail message through the native voicemail player, which downloads,
// caches and plays it. The model polls the native state (20 ms while playing, downloading or in
// states Created and Playing, else 750 ms), keeps the waveform and the transcript, and calls its change
// callback after a check that found a change. Thread: its UI thread only.
#include "TKD/Scheduler.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace TKD {

class UiContext;

class TkdVMPlayer {
public:
    static constexpr int kFastPollMs = 20;
    static constexpr int kSlowPollMs = 750;
    // The native player's state (tkd_vmp_Info.state); Unknown before the first check. The native
    // player does not report Paused; the row treats it as paused.
    enum class State : int {
        Unknown = -1,
        Created = 0,
        Ready = 1,
        Downloading = 2,
        DownloadFailed = 3,
        Playing = 4,
        Paused = 5,
        CannotPlay = 6,
    };
    // The transcript's state (tkd_vmp_Info.transcriptState); Unknown before the first check.
    enum class TranscriptState : int { Unknown = -1, NotRequested = 0, Loading = 1, Ready = 2, Failed = 3 };

    explicit TkdVMPlayer(UiContext& ctx, std::function<void()> onChanged = nullptr);
    ~TkdVMPlayer();
    TkdVMPlayer(const TkdVMPlayer&) = delete;
    TkdVMPlayer& operator=(const TkdVMPlayer&) = delete;

    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    void init(uint64_t messageId);
    void play(const QString& url);
    void pause();
    // fraction of the duration, 0 to 1.
    void setPosition(double fraction);
    void loadTranscript(const QString& url);
    void destroy();

    uint64_t messageId() const { return m_messageId; }
    tkd_vmp* handle() const { return m_handle; }
    State state() const { return m_state; }
    bool playing() const { return m_playing; }
    int64_t downloaded() const { return m_downloaded; }
    int64_t totalSize() const { return m_totalSize; }
    uint32_t duration() const { return m_duration; }
    uint32_t position() const { return m_position; }
    const std::vector<int>& waveform() const { return m_waveform; }
    const QString& transcript() const { return m_transcript; }
    TranscriptState transcriptState() const { return m_transcriptState; }
    int pollPeriod() const { return m_pollPeriod; }

private:
    void checkState(bool notify);

    UiContext& m_ctx;
    std::function<void()> m_onChanged;
    uint64_t m_messageId = 0;
    tkd_vmp* m_handle = nullptr;
    State m_state = State::Unknown;
    bool m_playing = false;
    int64_t m_downloaded = 0;
    int64_t m_totalSize = 0;
    uint32_t m_duration = 0;
    uint32_t m_position = 0;
    std::vector<int> m_waveform;
    QString m_transcript;
    TranscriptState m_transcriptState = TranscriptState::Unknown;
    Scheduler::Id m_timer = 0;
    int m_pollPeriod = 0;
};

} // namespace TKD
