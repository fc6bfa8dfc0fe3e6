#pragma once
// Tallik::Chat::Messages::GroupMessage: the bubble frame of every bubble kind: own and peer
// bubbles, the sender header and avatar, the hover buttons, the reaction balloons or the pending
// indicator, the failure alert, the "Forwarded from: " line and the context menu. A kind gives
// the inside of its bubble through createContent.
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Chat/History/ChatTextContentProvider.h"
#include "Tallik/Widgets/Controls/PointerState.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "TKD/Zaz/ZazMessage.h"

#include <vector>

namespace Tallik::Chat::Messages {

class MsgHoverBtn;

class GroupMessage : public UIMessage {
public:
    // The message flag of a pending message that only memory holds (its outbox entry could not be
    // written), and the note under its bubble.
    static constexpr uint32_t kFlagNotStored = TKD::Zaz::ZazMessage::kFlagNotStored;
    static constexpr const char* kNotSavedNote = "Not saved";

    GroupMessage(MessagePtr message, ContextPtr context);

    // A quoted message inside a quote shows its content only.
    std::unique_ptr<Elements::Element> createWidget() override;
    virtual std::unique_ptr<Elements::Element> createContent() = 0;
    virtual void addContextMenuItemsGroup1(std::vector<Widgets::CMItem>& items);
    void addContextMenuItemsGroup2(std::vector<Widgets::CMItem>& items);
    void addContextMenuItemsGroup3(std::vector<Widgets::CMItem>& items);
    virtual void addCopyAndForwardContextMenuItem(std::vector<Widgets::CMItem>& items);
    // The entries of the three groups, in order.
    std::vector<Widgets::CMItem> contextMenuItems();

    std::unique_ptr<Elements::Element> _createContent();
    // The hover buttons of the last build (null in search results and before a build).
    MsgHoverBtn* hoverButtons() const { return cachedWidget ? m_hover : nullptr; }
    // The press states of the header's name link and of the sender's avatar link, made on first
    // use and kept for the item's life: a press on either still clicks after a rebuild.
    const std::shared_ptr<Widgets::PointerState>& nameLinkState();
    const std::shared_ptr<Widgets::PointerState>& avatarLinkState();
    // Whether the failure alert stands on the bubble.
    bool showsFailureAlert() const;
    bool isQuoted() const;
    // What a header text adds to copied text: "\n[<date>] <name>:\n" for a piece from its start
    // (the whole text when whole is set), else nothing.
    static History::ChatTextContentProvider headerProvider(const QString& date, const QString& name, bool whole);

protected:
    // The message's display text as bubble content (the kinds whose own view comes later).
    std::unique_ptr<Elements::Element> displayTextContent() const;
    // Text in the bubble's body style and colour.
    QColor bodyTextColor() const;
    QColor bubbleColor() const;

private:
    std::unique_ptr<Elements::Element> _buildPeerMsg();
    std::unique_ptr<Elements::Element> _buildSelfMsg();
    std::unique_ptr<Elements::Element> _buildPeerHdr();
    std::unique_ptr<Elements::Element> _buildSelfHdr();
    std::unique_ptr<Elements::Element> _msgBox(std::unique_ptr<Elements::Element> row);
    std::unique_ptr<Elements::Element> _bubbleRow(std::unique_ptr<Elements::Element> bubble);
    void _contextMenuBox(Elements::Element& bubble);
    void _showContextMenu(QPointF globalPos);
    // A user sender's name in the users list, else the message's peer name.
    QString senderName() const;
    void _openPeerProfile() const;
    void openContact(uint64_t uid) const;

    MsgHoverBtn* m_hover = nullptr;
    std::shared_ptr<Widgets::PointerState> m_nameLinkState;
    std::shared_ptr<Widgets::PointerState> m_avatarLinkState;
};

} // namespace Tallik::Chat::Messages
