#pragma once
// Tallik::Chat::History::ChatHistoryWidget: the message history of the chat screen, between its
// header and the editor. Per shown chat it owns a ChatMsgHistoryModel with its scroll controller
// and the chain it runs over, feeds the model the chat's message events, shows the model in a
// HistoryView, raises the scroll-to-start button (with the unread badge) once the view leaves
// the newest message, and marks the chat read while the newest message is in view, everything
// is measured and the session is not idle. The chat screen makes it and tells it when the shown
// chat changes; the UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"
#include "Tallik/Chat/History/CopySelectionHistoryAction.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazChatListenerMixin.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {
class ZazChat;
}

namespace Tallik::Chat::History {

class ChatHistoryStartButton;

class ChatHistoryWidget : public QWidget,
                          public TKD::Zaz::ZazChatListenerMixin,
                          public TKD::TkdUserSessionListenerMixIn {
public:
    static constexpr double kStartButtonSize = 40;
    static constexpr int kButtonRight = 20;
    static constexpr int kButtonBottom = 10;
    // onNewMessage flags.
    static constexpr uint32_t kJustArrived = 2;
    static constexpr uint32_t kNewest = 4;
    static constexpr uint32_t kOldest = 8;
    static constexpr uint32_t kRewind = 16;

    // What the history is made of, supplied by the chat screen.
    struct Hooks {
        // The chain of a chat's messages (kept while the chat is shown); ZazChatChain when unset.
        std::function<std::shared_ptr<MessageChain>(const std::shared_ptr<TKD::Zaz::ZazChat>&)> chain;
        // The item of a message (nil: the empty message) in the chat's message context; the
        // model is the one whose scroll-to-message the context reaches.
        std::function<std::shared_ptr<HistoryItem>(MsgHandle message, ChatMsgHistoryModel& model)> item;
        // The drawing of an item at a width.
        HistoryView::RowBuilder rows;
        // The height of the app's content area; the history's own height when unset.
        std::function<double()> contentHeight;
        // The "Message not found" warning of a quote without target.
        std::function<void()> onMessageNotFound;
        // Forgets the selections remembered for the history (the chat is let go).
        std::function<void()> clearSelections;
    };

    ChatHistoryWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, Hooks hooks,
                      QWidget* parent = nullptr);
    ~ChatHistoryWidget() override;

    // The chat screen built its history for chat: another chat starts afresh; the same chat (the
    // screen rebuilt, say on a change of the chat) rebuilds the button with its unread badge and
    // tries the read marking again.
    void setChat(std::shared_ptr<TKD::Zaz::ZazChat> chat);
    const std::shared_ptr<TKD::Zaz::ZazChat>& chat() const { return m_chat; }

    // ZazChatListenerMixin.
    void onNewMessage(TKD::Zaz::ZazChat& chat, tkd_zaz_msg* message, uint32_t flags) override;
    void onMessageChanged(TKD::Zaz::ZazChat& chat, tkd_zaz_msg* message) override;
    void onMessageRemoved(TKD::Zaz::ZazChat& chat, uint64_t ts) override;
    void onMsgJumpRequested() override;
    void onHistoryLoaded(TKD::Zaz::ZazChat& chat) override;
    // TkdUserSessionListenerMixIn.
    void onAppIDLEStateChanged() override;

    // The history's actions for the message editor around its field: the copy intent, the
    // field's own selection first, else the history's (MessageEditor::setCopyFallback).
    CopySelectionHistoryAction actions() const { return CopySelectionHistoryAction(m_ctx); }

    ChatMsgHistoryModel* model() const { return m_model.get(); }
    ChatHistoryScrollController* scrollController() const { return m_scrollController.get(); }
    HistoryView* view() const { return m_view; }
    ChatHistoryStartButton* startButton() const { return m_startButton; }
    double startButtonSize() const { return m_startButtonSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The window coming back with the history on screen is the user's activity: the session leaves
    // its idle state on its next tick and the shown newest messages are marked read.
    bool event(QEvent* event) override;

private:
    void _attachChat(std::shared_ptr<TKD::Zaz::ZazChat> chat);
    void _resetModel();
    // Rebuilds while the widget lives (the model's update callback).
    void _update();
    void _onScrolled();
    bool _fixScrollToStartButton();
    void _tryMarkAsReaded(double size);
    // With layoutAlways false the list lays out only when its model asks for it.
    void build(bool layoutAlways = true);
    void placeButton();
    TKD::TkdUserSession* session() const;

    TKD::UiContext& m_ctx;
    Hooks m_hooks;
    std::shared_ptr<TKD::Zaz::ZazChat> m_chat;
    std::shared_ptr<MessageChain> m_chain;
    std::unique_ptr<ChatHistoryScrollController> m_scrollController;
    ChatHistoryScrollController::ListenerId m_scrollListener = 0;
    std::unique_ptr<ChatMsgHistoryModel> m_model;
    double m_startButtonSize = 0;
    HistoryView* m_view;
    ChatHistoryStartButton* m_startButton;
    // Cut by the destructor: deferred work of a gone widget does nothing.
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::History
