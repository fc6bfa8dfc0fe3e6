#pragma once
// TKE::Conf::CallEnv: the process-wide seams of the call code: posting to the engine thread,
// whether the VoIP service has started, making a media leg's VoIP client, the media choice of the
// media settings, the voice engine's sound player, device lists and checks, the ring setting,
// delayed engine tasks, the call-for-chat-closed notice and the display-capture presenter's start and stop. The defaults use the
// engine thread, qv::VoIPService and the application's configuration; tests install their own
// (set before calls exist, from the test's thread).
#include "TKE/Conf/LegPort.h"
#include "TKE/Conf/MediaChoice.h"
#include "TKE/Conf/VoicePort.h"
#include "ZAZ/ChatID.h"

#include <functional>
#include <memory>
#include <string>

namespace TKE::UI {
class DCBridge;
}

namespace TKE::Conf {

// The voice engine's file player as the call sounds use it.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    // Plays a file of the sounds folder (relative name) on the selected output; the player id.
    virtual uint32_t playFile(const std::string& file, bool loop, float volume) = 0;
    virtual void stopPlayer(uint32_t playerId) = 0;
};

struct CallEnv {
    using Task = std::function<void()>;

    std::function<void(Task)> postToEngine;
    std::function<bool()> voipStarted;
    std::function<std::unique_ptr<LegPort>()> makeLegPort;
    std::function<MediaChoice()> mediaChoice;
    std::function<bool()> ringOnIncoming;
    // Runs task on the engine thread after delayMs.
    std::function<void(uint32_t delayMs, Task)> postDelayed;
    SoundPort* sounds = nullptr;
    VoicePort* voice = nullptr;
    // A call ended: the application's user session hears of the call's chat (zero: the call had
    // none) on the main window's UI thread.
    std::function<void(const ZAZ::ChatID& chat)> callForChatClosed;
    // Stops the display-capture presenter on the platform thread; the display-capture service
    // installs it while it exists (none: nothing presents).
    std::function<void()> stopPresenter;
    // The display-capture service's start of presenting the monitor chosen in capture, as a task
    // for the platform thread: it holds capture and, while sessionAlive() holds there, presents
    // and then posts start to the engine thread. Installed while the service exists.
    using PresentingTask = std::function<Task(UI::DCBridge* capture, std::function<bool()> sessionAlive, Task start)>;
    PresentingTask presentingTask;

    static CallEnv& get();
    // Back to the defaults.
    static void reset();
};

} // namespace TKE::Conf
