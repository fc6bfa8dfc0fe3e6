#pragma once
// Tallik::Chat::ChatSearchRequestWidget: the request popup of the in-chat search over the top of
// the chat body: a white box at least 200 px and at most the window's height / 2.2 high with the
// wait indicator, "Nothing found" or the list of found messages (their search-response items,
// 16 px apart; a click opens one), a last wait row that pages in 20 more once it comes within
// 250 px of the list's view while the request can load more, and the popup's bottom edge. It follows the state's request and keeps its list's
// scroll offset in the state. Thread: the UI thread.
#include "TKD/Lifetime.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace TKD::Zaz {
class ZazMessage;
class ZazSearchRequest;
struct ZazSearchRequestListener;
} // namespace TKD::Zaz

namespace Tallik::Chat {

class ChatSearchItemRow;
class ChatSearchState;

class ChatSearchRequestWidget : public QWidget {
public:
    static constexpr int kMinHeight = 200;
    static constexpr double kMaxHeightShare = 2.2;
    static constexpr int kRowSpace = 16;
    static constexpr int kBorderHeight = 16;
    static constexpr int kCacheExtent = 250;

    ChatSearchRequestWidget(ChatSearchState& state, QWidget* parent = nullptr);
    ~ChatSearchRequestWidget() override;

    // What the box shows.
    enum class Shows { wait, nothing, list };
    Shows shows() const { return m_shows; }
    // The found-message rows in the request's order.
    const std::vector<ChatSearchItemRow*>& rows() const { return m_rowOrder; }
    bool hasMoreRow() const { return m_moreRow != nullptr; }
    QScrollArea* list() const { return m_list; }
    // The box's height (without the bottom edge).
    int boxHeight() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _onStateChanged();
    void build();
    void buildList();
    ChatSearchItemRow* _createMessage(const std::shared_ptr<TKD::Zaz::ZazMessage>& message);
    void place();
    void maybeLoadMore();

    ChatSearchState& m_state;
    int m_stateListener = -1;
    std::shared_ptr<TKD::Zaz::ZazSearchRequest> m_request;
    std::shared_ptr<TKD::Zaz::ZazSearchRequestListener> m_requestListener;
    Shows m_shows = Shows::wait;
    QWidget* m_box;
    QWidget* m_border;
    QWidget* m_content = nullptr;
    QScrollArea* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    std::map<const TKD::Zaz::ZazMessage*, ChatSearchItemRow*> m_rows;
    std::vector<ChatSearchItemRow*> m_rowOrder;
    QWidget* m_moreRow = nullptr;
    bool m_building = false;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
