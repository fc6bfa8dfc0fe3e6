#pragma once
// Tallik::Chat::SearchResultWidget: the result view of the in-chat search in place of the
// chat's history: the history around the opened found message (a search-result history model in
// a history view with its own selection region; focus node "SRHistoryFocusNode") and, 20 px from
// the right and 10 px from the bottom, the move-to-found button, which grows to 40 px over 250 ms
// once the found message is scrolled out of view. Until the result is ready it shows the found
// message alone under a wait veil, and the history then opens with that message where the wait
// view showed it. Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/ChatSearchItemRow.h"
#include "Tallik/Chat/History/HistoryView.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazSearchResult;
struct ZazSearchResultListener;
} // namespace TKD::Zaz
namespace Tallik::Widgets {
class RoundLink;
}
namespace Tallik::Chat::Messages {
class SearchMessageContext;
}
namespace Tallik::Chat::History {
class ChatHistoryScrollController;
class ChatSelectableRegion;
class MessageChain;
class SRMsgHistoryModel;
class ZazFoundResult;
} // namespace Tallik::Chat::History

namespace Tallik::Chat {

class SearchResultWidget : public QWidget {
public:
    static constexpr int kButtonSize = 40;
    static constexpr int kButtonRight = 20;
    static constexpr int kButtonBottom = 10;
    static constexpr int kButtonMs = 250;
    static constexpr int kChevronSize = 24;

    SearchResultWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazSearchResult> result,
                           std::shared_ptr<Messages::SearchMessageContext> context, int openCount,
                           QWidget* parent = nullptr);
    ~SearchResultWidget() override;

    // The view's new result and open count (the state's rebuild).
    void didUpdateWidget(std::shared_ptr<TKD::Zaz::ZazSearchResult> result, int openCount);

    // The height the found message is centred in (the app's content area); the view's own
    // height when unset.
    std::function<double()> contentHeight;

    History::SRMsgHistoryModel* model() const { return m_model.get(); }
    History::HistoryView* view() const { return m_view; }
    History::ChatSelectableRegion* region() const { return m_region.get(); }
    History::ChatHistoryScrollController* scrollController() const { return m_scrollController.get(); }
    bool isWaiting() const { return m_waitStack != nullptr; }
    ChatSearchItemRow* waitMessage() const { return m_waitMessage; }
    double buttonSize() const { return m_buttonSize; }
    // The size drawn now (animated toward buttonSize).
    double shownButtonSize() const { return m_shownButtonSize; }
    Widgets::RoundLink* button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _setResult(std::shared_ptr<TKD::Zaz::ZazSearchResult> result, int openCount);
    void build();
    void _buildWaitWidget();
    void _dropWaitWidget();
    void _onScrolled();
    void _moveToFoundMessage();
    // The round button with both chevrons over the history, in its shadowed box.
    void _moveToFoundMessageButton();
    void setButtonSize(double size);
    void placeButton();
    double height4Content() const;
    std::shared_ptr<History::HistoryItem> makeItem(History::MsgHandle message);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazSearchResult> m_result;
    std::shared_ptr<Messages::SearchMessageContext> m_context;
    // The items' context: the search's, with this view's selection region.
    std::shared_ptr<Messages::SearchMessageContext> m_itemContext;
    std::unique_ptr<History::ChatHistoryScrollController> m_scrollController;
    uint64_t m_scrollListener = 0;
    std::unique_ptr<History::MessageChain> m_chain;
    std::unique_ptr<History::ZazFoundResult> m_found;
    std::unique_ptr<History::SRMsgHistoryModel> m_model;
    std::shared_ptr<TKD::Zaz::ZazSearchResultListener> m_resultListener;
    int m_openCount = 0;
    History::HistoryView* m_view;
    std::unique_ptr<History::ChatSelectableRegion> m_region;
    QPointer<QWidget> m_waitStack;
    QPointer<ChatSearchItemRow> m_waitMessage;
    double m_buttonSize = 0;
    double m_shownButtonSize = 0;
    QWidget* m_buttonBox;
    Widgets::RoundLink* m_button;
    QVariantAnimation m_animation;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
