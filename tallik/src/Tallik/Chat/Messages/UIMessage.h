#pragma once
// Tallik::Chat::Messages::UIMessage: the history item of one message, base of every item kind.
// Made by create from the model message and a context; keeps the flags that the history computes
// from the newer neighbour (day divider, sender header, end of a sender group, unread bar) and
// the element tree of its row, built lazily by getWidget4Render and dropped by init, dropCache
// and requestWidgetRebuild. Thread: the UI thread of its window.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/HistoryCore/HistoryItem.h"
#include "Tallik/Chat/Messages/MsgUIState.h"

#include <QDateTime>

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazMessage;
}

namespace Tallik::Chat::Messages {

class MessageContextWithChat;
class MsgHoverBtnState;

class UIMessage : public History::HistoryItem {
public:
    using MessagePtr = std::shared_ptr<TKD::Zaz::ZazMessage>;
    using ContextPtr = std::shared_ptr<MessageContextWithChat>;

    static constexpr int64_t kGroupGapSec = 120;

    // The item of the message's kind (groupItem set on the bubble kinds).
    static std::unique_ptr<UIMessage> create(const MessagePtr& message, const ContextPtr& context);

    UIMessage(MessagePtr message, ContextPtr context);
    ~UIMessage() override;

    History::MsgHandle handle() const override;
    uint64_t ts() const override;
    void init(History::HistoryItem* newer, History::MsgHandle unreadMark) override;
    void dropCache() override { cachedWidget.reset(); }

    void initAsSearchResponse();
    // The row: day divider, unread bar, the kind's view and the read information, built once until
    // dropped. Shared: the view keeps the tree alive while it paints or dispatches to it, even when
    // the item drops it.
    const std::shared_ptr<Elements::Element>& renderTree();
    Elements::Element& getWidget4Render();
    // The kind's own view.
    virtual std::unique_ptr<Elements::Element> createWidget() = 0;
    // Drops the row and, on the next turn, tells the chat that the message changed (not in a
    // search context).
    void requestWidgetRebuild();

    QString timeString() const;
    static QDateTime dateFromMsg(const TKD::Zaz::ZazMessage& message);
    static bool _isDifferentSenders(const TKD::Zaz::ZazMessage& a, const TKD::Zaz::ZazMessage& b);

    bool isSearchContext() const;
    // The message has text, runs or a metadata object.
    bool hasContent() const;
    TKD::UiContext& ui() const;
    // What the item's hover buttons show, made on first use and kept for the item's life: a rebuild
    // of the drawing keeps buttons shown and a popup opened from them locked.
    const std::shared_ptr<MsgHoverBtnState>& hoverState();

    const MessagePtr message;
    const ContextPtr context;
    const QDateTime date;
    const bool isMine;
    std::shared_ptr<Elements::Element> cachedWidget;
    const int64_t timeSec;
    std::shared_ptr<MsgUIState> uiState = std::make_shared<MsgUIState>();

protected:
    // A centred grey notice line with 8 px above and below (the notice kinds and the kinds whose
    // own view comes later).
    std::unique_ptr<Elements::Element> buildNotice(const QString& text) const;
    std::unique_ptr<Elements::Element> _buildDayDivider() const;
    std::unique_ptr<Elements::Element> _buildUnreadBar() const;
    std::unique_ptr<Elements::Element> _buildReadInfo(const std::vector<uint64_t>& readers) const;
    // Who has read the message ("Seen by"), the last readers on top, the sender left out; needs the chat.
    std::function<QWidget*()> _buildReadsTooltip() const;

private:
    TKD::Lifetime m_lifetime;
    std::shared_ptr<MsgHoverBtnState> m_hoverState;
};

} // namespace Tallik::Chat::Messages
