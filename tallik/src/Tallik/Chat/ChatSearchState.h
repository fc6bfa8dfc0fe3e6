#pragma once
// Tallik::Chat::ChatSearchState: the search inside the shown chat. The chat screen owns one for
// its whole life and re-targets it to each chat it shows. It holds the search field (with the
// previous and next buttons), starts a query five ticks of 250 ms after the last change of a text
// of at least 3 characters, keeps the chat's search request and the opened result, and gives the
// screen the request popup (the found messages) and the result view (the history around the
// opened message). A change notifier: the request popups listen to it. Thread: the UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazSearchRequest;
class ZazSearchResult;
} // namespace TKD::Zaz
namespace Tallik::Chat::Messages {
class SearchMessageContext;
}

namespace Tallik::Chat {

class ChatSearchRequestWidget;
class SearchResultWidget;

class ChatSearchState {
public:
    static constexpr int kMinChars = 3;
    static constexpr int kCountdown = 5;
    static constexpr int kTickMs = 250;
    // A navigation button asks for more found messages while fewer than its position + this are held.
    static constexpr int kPrefetch = 10;
    static constexpr int kNavIconSize = 18;
    static constexpr int kNavColumnWidth = 24;

    explicit ChatSearchState(TKD::UiContext& ctx);
    ~ChatSearchState();
    ChatSearchState(const ChatSearchState&) = delete;
    ChatSearchState& operator=(const ChatSearchState&) = delete;

    // Follows chat (none: no chat); onChanged redraws the screen. Ends any search.
    void initForChat(std::shared_ptr<TKD::Zaz::ZazChat> chat, std::function<void()> onChanged);
    // The search field row (made at the first call, in parent; later calls update its buttons).
    QWidget* buildInput(QWidget* parent);
    void reset();
    void requestFocus();
    bool needShowRequestWidget() const;
    // The request popup (one, made in parent at the first call while none lives).
    QWidget* requestWidget(QWidget* parent);
    // The result view of the open result (one, made in parent while none lives, updated to the
    // open result); without a result a panic line and an empty box.
    QWidget* resultWidget(QWidget* parent);
    void dispose();

    // The change notifier.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // The search field's text change (bidirectional controls removed).
    void onSearchTextChanged(const QString& text);
    // Opens the found message with this timestamp id.
    void _openResult(uint64_t messageId);

    TKD::UiContext& context() const { return m_ctx; }
    const std::shared_ptr<Messages::SearchMessageContext>& searchContext() const { return m_context; }
    const std::shared_ptr<TKD::Zaz::ZazSearchRequest>& request() const { return m_request; }
    const std::shared_ptr<TKD::Zaz::ZazSearchResult>& result() const { return m_result; }
    bool active() const { return m_active; }
    int countdown() const { return m_countdown; }
    int openCount() const { return m_openCount; }
    Widgets::SearchInput* input() const { return m_input; }
    QWidget* upDownButtons() const { return m_upDown; }
    bool inputHasFocus() const;

    // The popup list's scroll offset, kept across popups; 0 again when the search ends.
    double listScrollOffset = 0;

private:
    void _fixRequest();
    void _closeRequest();
    void _onTick();
    void _notify();
    void _changed();
    void _upDownBtns();
    // The button for a position: made once while the buttons show, then brought up to date in
    // place, so a screen redraw keeps a press or hover on it.
    QWidget* _navButton(int position, bool up);
    QString searchText() const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<Messages::SearchMessageContext> m_context;
    std::function<void()> m_onChanged;
    QPointer<QWidget> m_row;
    QPointer<Widgets::SearchInput> m_input;
    QPointer<QWidget> m_upDown;
    QPointer<QWidget> m_previous; // in m_upDown while the buttons show
    QPointer<QWidget> m_next;
    QPointer<ChatSearchRequestWidget> m_requestWidget;
    QPointer<SearchResultWidget> m_resultWidget;
    bool m_focusRegistered = false;
    bool m_active = false;
    uint64_t m_timer = 0;
    bool m_timerRunning = false;
    int m_countdown = 0;
    std::shared_ptr<TKD::Zaz::ZazSearchRequest> m_request;
    std::shared_ptr<TKD::Zaz::ZazSearchResult> m_result;
    int m_openCount = 0;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
    bool m_disposed = false;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat
