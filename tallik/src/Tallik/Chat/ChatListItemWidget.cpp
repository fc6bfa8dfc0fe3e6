/*
 * Keeps one chat row on screen by turning events into repaints and leaving the drawing to
 * ChatListItem. The chat, user and group callbacks do no more than call update() when the row
 * could look different; paintEvent then works out the look afresh from the chat and m_state.
 * Pictures and animation steps come from m_pictures and m_ticker.
 */
#include "Tallik/Chat/ChatListItemWidget.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazUser.h"
#include "Tallik/Chat/ChatListItem.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Chat {

ChatListItemWidget::ChatListItemWidget(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat, OnTap onTap,
                                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_chat(std::move(chat)), m_onTap(std::move(onTap)), m_pictures(ctx, this),
      m_ticker(ctx, [this] { update(); })
{
    setObjectName("chatListItem");
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(ChatListItem::height());
    if (m_chat) m_chat->addListener(this);
    // The answer is kept because the destructor must undo exactly what was registered here, even
    // if followsUsers would answer differently by then.
    m_listensToUsers = m_chat && ChatListItem::followsUsers(*m_chat);
    if (m_listensToUsers) TKD::Zaz::ZazUsersList::addListener(m_ctx, this);
}

ChatListItemWidget::~ChatListItemWidget()
{
    if (m_chat) m_chat->delListener(this);
    if (m_listensToUsers) TKD::Zaz::ZazUsersList::delListener(m_ctx, this);
}

void ChatListItemWidget::onUserChanged(tkd_zaz_user* user)
{
    if (m_chat && ChatListItem::redrawsForUser(*m_chat, TKD::Zaz::ZazUser::uidOf(m_ctx, user))) update();
}

void ChatListItemWidget::onGroupInfoChanged(uint64_t groupId)
{
    // Group id 0 stands for no linked group, so it is ruled out before comparing.
    if (m_chat && m_chat->groupId() > 0 && m_chat->groupId() == groupId) update();
}

QSize ChatListItemWidget::sizeHint() const
{
    return {360, ChatListItem::height()};
}

void ChatListItemWidget::onNewMessage(TKD::Zaz::ZazChat&, tkd_zaz_msg*, uint32_t flags)
{
    if (flags & ChatListItem::kRedrawFlags) update();
}

void ChatListItemWidget::paintEvent(QPaintEvent*)
{
    if (!m_chat) return;
    QPainter p(this);
    const ChatListItem::Look look = ChatListItem::lookOf(m_ctx, *m_chat, m_state);
    // Each paint of an animated look asks for one more step; once a paint draws none, the ticker
    // runs out by itself.
    if (ChatListItem::animates(look)) m_ticker.painted();
    ChatListItem::paint(
        m_ctx, p, QRectF(rect()), m_chat, look, m_hovered,
        [this](const QString& url, QSizeF size) { return m_pictures.picture(url, size); }, m_ticker.dots(),
        m_ticker.ms());
}

void ChatListItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release has to fall inside the row, so pressing and dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap && m_chat)
        m_onTap(m_chat);
}

void ChatListItemWidget::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ChatListItemWidget::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace Tallik::Chat
