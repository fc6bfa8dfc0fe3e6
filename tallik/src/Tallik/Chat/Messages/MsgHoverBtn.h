#pragma once
// Tallik::Chat::Messages::MsgHoverBtn: the two buttons beside a bubble while the pointer is over
// its row: a smile that opens the reaction selector and "more" with Reply, Forward, Edit, Retract
// vote and Delete. Hidden, it keeps their room so that showing them moves nothing; while a popup
// opened from them is open (locked) they stay. They act on the selected chat, except reply and
// forward, which go through the item's context. What they show lives in a MsgHoverBtnState that
// the item keeps across rebuilds of its drawing.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Messages/MsgHoverBtnState.h"
#include "Tallik/Widgets/Overlay/CMItem.h"

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazMessage;
}

namespace Tallik::Chat::Messages {

class MessageContextWithChat;

class MsgHoverBtn : public Elements::Element {
public:
    // state: the item's, kept across rebuilds (none: one of the buttons' own).
    MsgHoverBtn(bool isMine, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                std::shared_ptr<MessageContextWithChat> context, std::shared_ptr<MsgHoverBtnState> state = nullptr);
    ~MsgHoverBtn() override;

    void showButtons() { m_state->showButtons(); }
    void hideButtons() { m_state->hideButtons(); }
    bool buttonsShown() const { return m_state->buttonsShown; }
    bool locked() const { return m_state->locked; }
    const std::shared_ptr<MsgHoverBtnState>& state() const { return m_state; }

    bool isEmojiAvailable() const;
    bool isMenuAvailable() const;
    // The more menu's entries as they stand now.
    std::vector<Widgets::CMItem> moreMenuItems() const;
    // The button elements while shown (null otherwise).
    Elements::Element* smileButton() const { return m_smile; }
    Elements::Element* moreButton() const { return m_more; }

    // The reaction selector above and right of anchor.
    static void showEmojiSelector(TKD::UiContext& ctx, const Elements::Element& anchor,
                                  const std::shared_ptr<TKD::Zaz::ZazMessage>& message,
                                  std::function<void()> onDispose);
    // Closes the selector; the same emoji again removes the reaction, another replaces it.
    static void _onEmojiSelected(TKD::UiContext& ctx, const std::shared_ptr<TKD::Zaz::ZazMessage>& message, int chosen,
                                 int current);
    // The own reaction's index, -1 for none (the own id is the selected chat's).
    static int currentIndex(TKD::UiContext& ctx, const TKD::Zaz::ZazMessage& message);

    QSizeF layout(double width) override;

private:
    friend class MsgHoverBtnState;
    std::shared_ptr<TKD::Zaz::ZazChat> selectedChat() const;
    TKD::UiContext& ui() const;
    void rebuild();
    void _showMoreMenu();
    std::function<void()> _doUnlock();

    const bool m_isMine;
    const std::shared_ptr<TKD::Zaz::ZazMessage> m_message;
    const std::shared_ptr<MessageContextWithChat> m_context;
    const std::shared_ptr<MsgHoverBtnState> m_state;
    Elements::Element* m_smile = nullptr;
    Elements::Element* m_more = nullptr;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
