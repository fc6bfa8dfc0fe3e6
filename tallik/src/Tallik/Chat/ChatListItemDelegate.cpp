#include "Tallik/Chat/ChatListItemDelegate.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/Chat/ChatListItem.h"
#include "Tallik/Chat/ChatsListModel.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>

namespace Tallik::Chat {

namespace {

Widgets::TextLook rowName()
{
    return Widgets::TextLook{16, QFont::Normal, ChatListItem::kText};
}
Widgets::TextLook headerLook()
{
    return Widgets::TextLook{14, QFont::DemiBold, ChatListItem::kGrey};
}

// One name line, centred down rect between left and the right padding.
void paintName(QPainter& p, const QRectF& rect, double left, const QString& name)
{
    const Widgets::TextLook look = rowName();
    const double h = QFontMetricsF(look.font()).height();
    const QRectF line(left, rect.top() + (rect.height() - h) / 2, rect.right() - ChatListItem::kPadding - left, h);
    Widgets::FadeText::paint(p, line, name, look);
}

} // namespace

const QString ChatListItemDelegate::kSuggestions = QStringLiteral("Suggestions");

ChatListItemDelegate::ChatListItemDelegate(TKD::UiContext& ctx, ChatsListModel& model, QWidget* view)
    : QStyledItemDelegate(view), m_ctx(ctx), m_model(model), m_pictures(ctx, view)
{}

int ChatListItemDelegate::headerHeight()
{
    return int(QFontMetricsF(headerLook().font()).height()) + 2 * kHeaderSpace;
}

int ChatListItemDelegate::contactRowHeight()
{
    return ChatListItem::kAvatar + 2 * kRowPadding;
}

QSize ChatListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChatsListModel::Row row = m_model.rowAt(index.row());
    const int w = option.rect.width();
    switch (row.kind) {
    case ChatsListModel::RowKind::chat: return {w, ChatListItem::height()};
    case ChatsListModel::RowKind::group: return {w, contactRowHeight()};
    case ChatsListModel::RowKind::suggestion: return {w, contactRowHeight() + (row.header ? headerHeight() : 0)};
    }
    return {w, 0};
}

void ChatListItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChatsListModel::Row row = m_model.rowAt(index.row());
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const QRectF rect(option.rect);
    if (row.kind == ChatsListModel::RowKind::group) return paintGroup(*p, rect, hovered, index);
    if (row.kind == ChatsListModel::RowKind::suggestion) {
        // A row that holds the contacts list's row widget: only its header is painted here.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        return paintSuggestion(*p, rect, hovered, index, !(view && view->indexWidget(index)));
    }
    if (!row.chat) return;
    const ChatListItem::Look look = ChatListItem::lookOf(m_ctx, *row.chat, m_model.listState());
    if (ChatListItem::animates(look) && m_onAnimated) m_onAnimated();
    ChatListItem::paint(
        m_ctx, *p, rect, row.chat, look, hovered,
        [this](const QString& url, QSizeF size) { return m_pictures.picture(url, size); }, m_dots, m_ms);
}

void ChatListItemDelegate::paintGroup(QPainter& p, const QRectF& rect, bool hovered, const QModelIndex& index) const
{
    const ChatsListModel::Row row = m_model.rowAt(index.row());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered) p.fillRect(rect, QColor::fromRgba(ChatListItem::kHover));
    const TKD::TkdAvatarInfo info = row.group.avatarInfo();
    const QPointF at(rect.left() + ChatListItem::kPadding, rect.top() + kRowPadding);
    const double a = ChatListItem::kAvatar;
    Widgets::Avatar2::Style style;
    style.icon = Widgets::Avatar2::kUsersIcon;
    Widgets::Avatar2::paint(m_ctx, p, at, info, a, a, style, m_pictures.picture(info.url, QSizeF(a, a)));
    const double left = at.x() + a + ChatListItem::kPadding;
    paintName(p, rect, left, row.group.info.displayName());
    p.restore();
}

void ChatListItemDelegate::paintSuggestion(QPainter& p, QRectF rect, bool hovered, const QModelIndex& index,
                                           bool withContact) const
{
    const ChatsListModel::Row row = m_model.rowAt(index.row());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (row.header) {
        // The same space on every side of the title.
        const QRectF header(rect.left() + kHeaderSpace, rect.top(), rect.width() - 2 * kHeaderSpace, headerHeight());
        p.setFont(headerLook().font());
        p.setPen(QColor::fromRgba(headerLook().color));
        p.drawText(header, Qt::AlignVCenter | Qt::AlignLeft, kSuggestions);
        rect.setTop(rect.top() + headerHeight());
    }
    if (!withContact) {
        p.restore();
        return;
    }
    if (hovered) p.fillRect(rect, QColor::fromRgba(ChatListItem::kHover));
    const auto& filter = m_model.suggestions();
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = filter ? filter->localObjAt(row.suggestion) : nullptr;
    if (contact && contact->handle()) {
        contact->loadShortInfo(filter.get());
        const TKD::TkdAvatarInfo info = Widgets::ContactAvatar::avatarInfo(*contact);
        const QPointF at(rect.left() + ChatListItem::kPadding, rect.top() + kRowPadding);
        const double a = ChatListItem::kAvatar;
        Widgets::Avatar2::paint(m_ctx, p, at, info, a, a, {}, m_pictures.picture(info.url, QSizeF(a, a)));
        const double left = at.x() + a + ChatListItem::kPadding;
        paintName(p, rect, left, contact->displayName());
    }
    p.restore();
}

} // namespace Tallik::Chat
