/*
 * Passes chat and session events to the message model and keeps the view, the start button and the
 * read state in step with it. The model's update callback leads to build, while scrolling rebuilds
 * only when the start button has to appear or go. _attachChat and _resetModel are a pair: one
 * makes the controller, the chain and the model, the other takes them apart in the order their
 * pointers demand. Model, chain and chat may be null, so the event handlers test for them.
 */
#include "Tallik/Chat/History/ChatHistoryWidget.h"

#include "Tallik/App/AppWindow.h"
#include "Tallik/Chat/History/ChatHistoryStartButton.h"
#include "Tallik/Chat/History/ZazChatChain.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"

#include <QEvent>

#include <algorithm>

namespace Tallik::Chat::History {

namespace {

HistoryLog nativeLog(TKD::UiContext& ctx)
{
    return HistoryLog{[&ctx](const std::string& text) { ctx.log.panic(QString::fromStdString(text)); },
                      [&ctx](const std::string& text) { ctx.log.debug(QString::fromStdString(text)); }};
}

} // namespace

ChatHistoryWidget::ChatHistoryWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, Hooks hooks,
                                     QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_hooks(std::move(hooks))
{
    // The view and the button come before _attachChat and build, which use them without a null
    // test.
    m_view = new HistoryView(ctx, m_hooks.rows, this);
    m_view->setObjectName("ChatHistoryFocusNode");
    m_view->setFocusPolicy(Qt::ClickFocus);
    // Not the window's default: the default-focus fix never takes the focus from the history.
    App::AppWindow::addFocusNode(ctx, m_view, false);
    m_startButton = new ChatHistoryStartButton(
        ctx,
        [this] {
            if (m_model) m_model->rewindToStart();
        },
        this);
    _attachChat(std::move(chat));
    if (TKD::TkdUserSession* s = session()) s->addListener(this);
    build();
}

ChatHistoryWidget::~ChatHistoryWidget()
{
    // Ended first, so an update or a scheduled task that still arrives finds its token expired.
    // _resetModel can still use m_view, since Qt deletes the child widgets later, in the base
    // destructor.
    m_lifetime.end();
    App::AppWindow::delFocusNode(m_ctx, m_view);
    if (TKD::TkdUserSession* s = session()) s->delListener(this);
    _resetModel();
}

TKD::TkdUserSession* ChatHistoryWidget::session() const
{
    return TKD::TkdUserSession::current(m_ctx);
}

void ChatHistoryWidget::setChat(std::shared_ptr<TKD::Zaz::ZazChat> chat)
{
    // The same chat keeps its model and scroll position, and the list is laid out only if it needs
    // it.
    if (chat == m_chat) {
        build(false);
        return;
    }
    _resetModel();
    _attachChat(std::move(chat));
    build();
}

void ChatHistoryWidget::_attachChat(std::shared_ptr<TKD::Zaz::ZazChat> chat)
{
    m_chat = std::move(chat);
    m_scrollController = std::make_unique<ChatHistoryScrollController>(nativeLog(m_ctx));
    m_scrollListener = m_scrollController->addListener([this] { _onScrolled(); });
    if (!m_chat) return;
    m_chain = m_hooks.chain ? m_hooks.chain(m_chat) : std::make_shared<ZazChatChain>(m_chat);
    TKD::Lifetime::Token alive = m_lifetime.token();
    // The model gets the chain by reference and the controller as a raw pointer, so both members
    // have to outlive it.
    MsgHistoryModel::Deps deps{*m_chain,
                               m_scrollController.get(),
                               [this, alive] {
                                   if (!alive.expired()) _update();
                               },
                               m_ctx.scheduler(),
                               [this](MsgHandle message) -> std::shared_ptr<HistoryItem> {
                                   return m_hooks.item && m_model ? m_hooks.item(message, *m_model) : nullptr;
                               },
                               nativeLog(m_ctx)};
    ChatMsgHistoryModel::ChatDeps chatDeps{
        m_hooks.contentHeight ? m_hooks.contentHeight : std::function<double()>([this] { return double(height()); }),
        m_hooks.onMessageNotFound};
    m_model = std::make_unique<ChatMsgHistoryModel>(deps, chatDeps);
    // Registered only once the model exists. _resetModel relies on this pairing and removes the
    // listener only when there is a model.
    m_chat->addListener(this);
    m_scrollController->jumpTo(0);
    m_view->setModel(m_model.get(), m_scrollController.get());
    // Runs from the scheduler, after the present call has finished. It reads the members as they
    // are then, so after a quick switch it works on the newer chat.
    m_ctx.scheduler().after(0, [this, alive] {
        if (alive.expired()) return;
        _fixScrollToStartButton();
        onAppIDLEStateChanged();
    });
}

void ChatHistoryWidget::_resetModel()
{
    if (m_hooks.clearSelections) m_hooks.clearSelections();
    if (m_model) {
        // Saved while the model still has its controller and before the view lets go of both.
        m_model->saveScrollPosition();
        if (m_chat) m_chat->delListener(this);
    }
    // The view lets the position go before the controller does.
    m_view->setModel(nullptr, nullptr);
    // The model goes before the controller and the chain it points to.
    if (m_model) {
        m_model->dispose();
        m_model.reset();
    }
    if (m_scrollController) {
        m_scrollController->removeListener(m_scrollListener);
        m_scrollController.reset();
    }
    m_chain.reset();
}

void ChatHistoryWidget::_update()
{
    build();
}

void ChatHistoryWidget::build(bool layoutAlways)
{
    // An empty model is filled before the button and the list are brought up to date, so they see
    // the loaded messages' state.
    if (m_model && m_model->isEmpty()) m_model->loadStartHistoryWithUnreadMark();
    _fixScrollToStartButton();
    m_startButton->setTargetSize(m_startButtonSize);
    m_startButton->setUnread(m_chat ? std::max(0, int(m_chat->unreadCount())) : 0);
    placeButton();
    if (layoutAlways || m_view->listLayout().needsLayout()) m_view->requestLayout();
}

void ChatHistoryWidget::_onScrolled()
{
    // Scrolling on within the history leaves the size as it is and costs no rebuild.
    if (_fixScrollToStartButton()) _update();
}

bool ChatHistoryWidget::_fixScrollToStartButton()
{
    // The size is 0 with the newest message in view, else 40. The result tells whether it flipped,
    // but the read marking is tried either way, since unread messages can arrive while the view
    // stays put.
    const double size = m_model && m_model->isScrollOnStart() ? 0 : kStartButtonSize;
    const bool changed = size != m_startButtonSize;
    if (changed) m_startButtonSize = size;
    _tryMarkAsReaded(size);
    return changed;
}

void ChatHistoryWidget::_tryMarkAsReaded(double size)
{
    if (size != 0 || !m_chat || m_chat->unreadCount() <= 0) return;
    TKD::TkdUserSession* s = session();
    if (!s || s->isIdle()) return;
    // While rows are still unmeasured nothing is marked; a later build, scroll or session change
    // tries again.
    if (m_model && m_model->isRenderCompleted()) m_chat->markAsReaded();
}

void ChatHistoryWidget::onAppIDLEStateChanged()
{
    TKD::TkdUserSession* s = session();
    // Uses the size last stored by _fixScrollToStartButton, without asking the model for its
    // scroll state again.
    if (!s || s->isIdle() || !m_chat || m_chat->unreadCount() == 0 || m_startButtonSize != 0) return;
    if (m_model && m_model->isRenderCompleted()) m_chat->markAsReaded();
}

void ChatHistoryWidget::onNewMessage(TKD::Zaz::ZazChat&, tkd_zaz_msg* message, uint32_t flags)
{
    if (!m_model) return;
    // Flags combine: 22 (2 + 4 + 16) adds the message at the start, rewinds to it and then handles
    // it as just arrived. kNewest wins over kOldest, and kRewind counts only together with
    // kNewest.
    if (flags & kNewest) {
        m_model->tryAddMessageToStart(message);
        if (flags & kRewind) m_model->rewindToStart();
    } else if (flags & kOldest) {
        m_model->tryAddMessageToEnd(message);
    } else {
        m_model->tryInsertMessage(message);
    }
    if (flags & kJustArrived) {
        TKD::TkdUserSession* s = session();
        if (!s) return;
        if (isVisible() && isActiveWindow()) {
            // Shown in the focused window the message is seen: read once the list has laid it out.
            s->onUserActivity();
            _fixScrollToStartButton();
        } else {
            // Elsewhere the read marking waits until the session reports it left the idle state.
            s->forseToIdle();
        }
    }
}

void ChatHistoryWidget::onMessageChanged(TKD::Zaz::ZazChat&, tkd_zaz_msg* message)
{
    if (m_model) m_model->tryUpdateMessage(message);
}

void ChatHistoryWidget::onMessageRemoved(TKD::Zaz::ZazChat&, uint64_t ts)
{
    if (m_model) m_model->tryRemoveMessage(ts);
}

void ChatHistoryWidget::onMsgJumpRequested()
{
    if (m_model) m_model->onMsgJumpRequested();
}

void ChatHistoryWidget::onHistoryLoaded(TKD::Zaz::ZazChat&)
{
    if (m_model) m_model->loadMoreMessagesIfNeed();
}

bool ChatHistoryWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible())
        if (TKD::TkdUserSession* s = session()) s->onUserActivity();
    return QWidget::event(event);
}

void ChatHistoryWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
    placeButton();
}

void ChatHistoryWidget::placeButton()
{
    // In a 400 x 600 history the corner is (380, 590), so the full button covers 340 to 380 across
    // and 550 to 590 down.
    m_startButton->anchorAt(QPoint(width() - kButtonRight, height() - kButtonBottom));
}

} // namespace Tallik::Chat::History
