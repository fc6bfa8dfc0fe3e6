#pragma once
// WinAudioPlayer: the interface's audio player over Qt Multimedia (QMediaPlayer into the output
// device of the shared MediaEngine). Initialisation runs as a main-thread task after creation; the
// player's signals reach a MediaEngineNotify as engine events, which handleEvent turns on the main
// thread into the states 2–6, the position and the duration the UI polls.
// Thread: the main (GUI) thread.
#include "MediaEngine.h"
#include "MediaEngineNotify.h"

#include "TKD/UxAudioPlayer.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QObject;

class WinAudioPlayer : public TKD::UxAudioPlayer {
public:
    using Ptr = RefObj::Ptr<WinAudioPlayer>;

    explicit WinAudioPlayer(const std::string& path);
    ~WinAudioPlayer() override;

    // Main thread: makes the player and sets the file as its source; state 1, or 6 on failure
    // (also when the desktop has no sound output device).
    void main_initWithEngine();
    void main_destroy() override;
    void main_setCurrentTimeMs(uint32_t ms) override;
    void main_play() override;
    void main_pause() override;
    // Main thread: one engine event (MediaEngineNotify::Event).
    void handleEvent(uint32_t event);

    bool hasEngine() const noexcept { return m_player != nullptr; }
    const MediaEngineNotify::Ptr& notify() const noexcept { return m_notify; }

private:
    void connectSignals();
    // Stops and frees the player and its output; their signals reach nothing any more.
    void releasePlayer();
    void fail(const std::string& text);

    std::unique_ptr<QObject> m_context; // the receiver of the player's signals
    QMediaPlayer* m_player = nullptr;   // the media engine, owned by m_context
    QAudioOutput* m_output = nullptr;   // owned by m_context
    MediaEngineNotify::Ptr m_notify;
    MediaEngine::Ptr m_engineFactory;   // from the start of initialisation until main_destroy
};
