#pragma once
// Tallik::Chat::Messages::MeetingInfoMessage: the bubble item of a meeting notice: the sender's
// avatar, the meeting's title and start, then (when the record says so) the message text. A click
// opens the meeting's invitation view when the meeting is unknown or its invitation unanswered,
// else the meeting's information view; both views are the meetings screens' (Dialogs, one per
// window), which stand in as log lines until those screens fill the slots.
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Widgets/Controls/PointerState.h"

#include <functional>

namespace TKD::Zaz {
class ZazMeeting;
}

namespace Tallik::Chat::Messages {

class MeetingInfoMessage : public GroupMessage {
public:
    // The invitation state of an invitation not answered yet.
    static constexpr uint32_t kInviteUnanswered = 2;

    struct Dialogs {
        explicit Dialogs(TKD::UiContext&) {}
        std::function<void(uint64_t meetingId)> showInvite;
        std::function<void(const std::shared_ptr<TKD::Zaz::ZazMeeting>&)> showInfo;
    };

    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;
    // What a click does.
    void open();

    // The press state of the item's link, kept across rebuilds of its drawing.
    const std::shared_ptr<Widgets::PointerState> linkState = std::make_shared<Widgets::PointerState>();
};

} // namespace Tallik::Chat::Messages
