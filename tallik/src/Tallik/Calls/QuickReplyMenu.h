#pragma once
// Tallik::Calls::QuickReplyMenu: the incoming-call screen's quick replies: a white 300 x 200 box
// with 12 px corners holding the three replies as left-aligned lines (a rule under the first two)
// and "+Write a new message" centred at its bottom in the accent colour. Choosing one answers
// the caller and declines the call (QuickReplies::sendMessageAndHangUp). GUI thread only.
#include "Tallik/Calls/CallMenuElement.h"

#include <QPointF>
#include <QWidget>

#include <memory>
#include <vector>

namespace TKD {
class UiContext;
class TkdCallSessionImpl;
}

namespace Tallik::Calls {

class QuickReplyMenu : public QWidget {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    QuickReplyMenu(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent = nullptr);

    // The box's place for a link whose top left is at link and that is linkWidth wide: above the
    // link and centred on it, kept inside the window's top left.
    static QPointF placeFor(QPointF link, int linkWidth);
    // Opens the menu of call above anchor (the "Send message" link), centred on it.
    static QuickReplyMenu* showContextMenu(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                                           QWidget* anchor);

private:
    // One row per element, in order; picking one runs its handler.
    void produceMenuElements(TKD::UiContext& ctx, const std::vector<CallMenuElement>& elements);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Tallik::Calls
