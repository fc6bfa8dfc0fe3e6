#pragma once
// Tallik::Chat::Messages::MsgHoverBtnState: what the hover buttons of one history item show, kept by
// the item for its life, so that a rebuild of the item's drawing (a changed message, a read mark, a
// neighbour) neither hides buttons the pointer is over nor drops the lock of a menu or selector
// opened from them. The buttons of the item's present drawing register here; show, hide and the
// unlock rebuild those. Thread: the UI thread of its window.
#include "Tallik/Widgets/Controls/PointerState.h"

#include <memory>

namespace Tallik::Chat::Messages {

class MsgHoverBtn;

class MsgHoverBtnState {
public:
    MsgHoverBtnState() = default;
    MsgHoverBtnState(const MsgHoverBtnState&) = delete;
    MsgHoverBtnState& operator=(const MsgHoverBtnState&) = delete;

    // The pointer entered or left the bubble row.
    void showButtons();
    void hideButtons();
    // The buttons of the present drawing, or none.
    MsgHoverBtn* buttons() const { return m_buttons; }
    // Those buttons build their parts again from the flags.
    void rebuildButtons();

    bool buttonsShown = false;
    // A menu or selector opened from the buttons is open: they stay.
    bool locked = false;
    // The pointer is over that button of the present drawing.
    bool smileHovered = false;
    bool moreHovered = false;
    // The press states of the two buttons: a press on a button is still a click when the release
    // finds the rebuilt drawing's button.
    const std::shared_ptr<Widgets::PointerState> smileLink = std::make_shared<Widgets::PointerState>();
    const std::shared_ptr<Widgets::PointerState> moreLink = std::make_shared<Widgets::PointerState>();

private:
    friend class MsgHoverBtn;
    MsgHoverBtn* m_buttons = nullptr;
};

} // namespace Tallik::Chat::Messages
