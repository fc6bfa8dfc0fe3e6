#pragma once
// Tallik::Chat::Messages::RecordingMessage: the notice of a call or conference recording: "Call
// recording is ready!" (or "Conference recording") and under it the recording's address in the
// accent colour, which opens on a click and offers "Open" and "Copy" on a secondary click.
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Controls/PointerState.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <vector>

namespace Tallik::Chat::Messages {

class RecordingMessage : public UIMessage {
public:
    using UIMessage::UIMessage;
    std::unique_ptr<Elements::Element> createWidget() override;
    // The recording service's address with "?v=" and the recording id.
    QString recordingUrl() const;
    QString title() const;
    // The address's context menu: "Open" and "Copy".
    std::vector<Widgets::CMItem> menuItems(const QString& url);

    // The press state of the item's link, kept across rebuilds of its drawing.
    const std::shared_ptr<Widgets::PointerState> linkState = std::make_shared<Widgets::PointerState>();
};

} // namespace Tallik::Chat::Messages
