#pragma once
// TKD::UxVMPlayer: the player of one voicemail message. Downloads the audio once into
// "<app dir>/tmp/vm/<id>.mp3", plays it through an interface audio player (one voicemail at a
// time), loads the transcript text, copies the audio where the user saves it, and keeps a snapshot
// the UI polls. Players live in a process-wide registry by message id until the application stops.
// Thread: the UI operations on the UI thread; every task on the main thread (nothing once the
// application stops); downloads on the engine thread, which stores sizes and posts tasks.
#include "RefObj.h"
#include "TKD/UxAudioPlayer.h"
#include "tkd_api.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TKD {

class UxVMPlayer : public RefObj {
public:
    using Ptr = RefObj::Ptr<UxVMPlayer>;
    enum State : uint32_t { Created = 0, Ready = 1, Downloading = 2, DownloadFailed = 3, Playing = 4, CannotPlay = 6 };
    enum TranscriptState : uint32_t { NotRequested = 0, Loading = 1, Loaded = 2, TranscriptFailed = 3 };
    static constexpr size_t kLevels = 50;

    explicit UxVMPlayer(uint64_t messageId);
    ~UxVMPlayer() override;

    // The player of the message from the registry, created (and its creation task posted) when
    // missing.
    static Ptr request(uint64_t messageId);
    static Ptr find(uint64_t messageId);
    // Main thread, at application stop: pauses every player and destroys its audio player.
    static void stopAll();
    // Releases every player and empties the registry.
    static void releaseAll();
    // "<app dir>/tmp/vm/<id>.mp3".
    static std::string audioPath(uint64_t messageId);
    // What the person is told could not be saved when a copy to target fails (reported to
    // Utils::WriteFaults as a file not written).
    static std::string saveStoreName(const std::string& target);

    // UI thread.
    void play(const std::string& url);
    void pause();
    void seek(uint32_t positionMs);
    tkd_vmp_Info info();
    void loadTranscript(const std::string& url);
    // A view of the transcript that stays valid until the next call on this player.
    tkd_EString transcript();
    void saveAs(const std::string& target, const std::string& url);

    uint64_t messageId() const noexcept { return m_messageId; }
    uint32_t state() const noexcept { return m_state.load(std::memory_order_acquire); }
    uint32_t transcriptState() const noexcept { return m_transcriptState.load(std::memory_order_acquire); }

    // Engine thread: what the downloads report.
    void setTotalSize(int64_t bytes) noexcept { m_totalSize.store(bytes, std::memory_order_release); }
    void setDownloaded(int64_t bytes) noexcept { m_downloaded.store(bytes, std::memory_order_release); }
    void postDownloadFinished();
    void postDownloadFailed();
    void postTranscript(bool ok, std::string text);

private:
    void post(void (UxVMPlayer::*task)());
    void setState(uint32_t s);
    void setTranscriptState(uint32_t s);
    UxAudioPlayer::Ptr audio();
    UxAudioPlayer::Ptr takeAudio();

    // Main-thread tasks.
    void createTask();
    void playTask(const std::string& url);
    void pauseTask();
    void finishTask();
    void failTask();
    void transcriptTask(const std::string& url);
    void saveTask(const std::string& target, const std::string& url);
    // Whether the audio file is there; starts its download when a URL is given.
    bool checkFile(const std::string& url);
    void copyAudio(const std::string& target);

    const uint64_t m_messageId;
    std::atomic<uint32_t> m_state{Created};
    std::atomic<bool> m_playing{false};
    std::atomic<int64_t> m_totalSize{0};
    std::atomic<int64_t> m_downloaded{0};
    UxAudioPlayer::Ptr m_audio;
    std::mutex m_lock; // the audio player and the transcript
    std::vector<int32_t> m_levels;
    std::shared_ptr<const std::string> m_transcript;
    std::shared_ptr<const std::string> m_transcriptView; // UI thread only
    std::atomic<uint32_t> m_transcriptState{NotRequested};
    std::string m_pendingSavePath;
};

} // namespace TKD
