#pragma once
// Tallik::Chat::Messages::VoicemailMessage: the bubble item of a voicemail: the player bar over the
// native voicemail player and the transcript; its menu adds "Save as ..." and "Remove transcript".
// The player lives as long as the item, so playback survives rebuilds of the row.
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/VoicemailWidget.h"

#include <memory>

namespace TKD {
class TkdVMPlayer;
}

namespace Tallik::Chat::Messages {

class VoicemailMessage : public GroupMessage {
public:
    VoicemailMessage(MessagePtr message, ContextPtr context);
    ~VoicemailMessage() override;

    std::unique_ptr<Elements::Element> createContent() override;
    void addContextMenuItemsGroup1(std::vector<Widgets::CMItem>& items) override;

    // "voicemail_<date>_<time>.mp3" in the system's date and the app's time format.
    QString suggestedName() const;
    void _saveAs();
    bool isTranscriptRemoved() const;

    TKD::TkdVMPlayer& player() { return *m_player; }
    VoicemailWidget* view() const { return cachedWidget ? m_view : nullptr; }

private:
    std::unique_ptr<TKD::TkdVMPlayer> m_player;
    // The view's pointer states and transcript offset: a rebuilt row keeps a press, the hover
    // and the place the transcript was scrolled to.
    std::shared_ptr<VoicemailWidget::Kept> m_kept = std::make_shared<VoicemailWidget::Kept>();
    VoicemailWidget* m_view = nullptr;
};

} // namespace Tallik::Chat::Messages
