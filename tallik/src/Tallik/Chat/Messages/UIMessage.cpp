/*
 * Supplies what the message kinds share: sender and time data fixed at construction, the grouping
 * of neighbours, and the element tree of the row. init compares the item with the next newer one
 * and writes flags on both, so it has to run again when the neighbours change. renderTree reads
 * those flags to decide what surrounds the view from createWidget and keeps the result in
 * cachedWidget. Changed flags therefore show only after that tree is dropped.
 */
#include "Tallik/Chat/Messages/UIMessage.h"

#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/MembersTooltip.h"
#include "Tallik/Chat/Messages/UserAvatarElement.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgHoverBtnState.h"
#include "Tallik/Chat/Messages/MsgUsers.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "TallikUtils/DateTimeUtils.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

#include <variant>

namespace Tallik::Chat::Messages {

using TallikUtils::DateTimeUtils;
using TKD::Zaz::ZazMessage;
namespace KitFont = Widgets::KitFont;

// The message must not be null, since date and isMine read it while the members are set up. date
// is declared before timeSec, so a pending message can take its seconds from the date already
// worked out. Without a context the message counts as someone else's.
UIMessage::UIMessage(MessagePtr m, ContextPtr c)
    : message(std::move(m)),
      context(std::move(c)),
      date(dateFromMsg(*message)),
      isMine(context && message->fromUid == context->myUID()),
      timeSec(message->time == ZazMessage::kPendingTime ? date.toSecsSinceEpoch() : int64_t(message->time))
{}

UIMessage::~UIMessage() = default;

History::MsgHandle UIMessage::handle() const
{
    return message->handle();
}
uint64_t UIMessage::ts() const
{
    return message->ts;
}
TKD::UiContext& UIMessage::ui() const
{
    return message->context();
}
const std::shared_ptr<MsgHoverBtnState>& UIMessage::hoverState()
{
    if (!m_hoverState) m_hoverState = std::make_shared<MsgHoverBtnState>();
    return m_hoverState;
}
bool UIMessage::isSearchContext() const
{
    return context && context->isSearch();
}

bool UIMessage::hasContent() const
{
    return message->isHaveText() || !std::holds_alternative<std::monostate>(message->meta);
}

// A pending message has no final time, so writtenAt stands in, or the current time when writtenAt
// is zero. In that last case two calls can give different results; the item keeps one of them in
// date.
QDateTime UIMessage::dateFromMsg(const ZazMessage& m)
{
    if (m.time == ZazMessage::kPendingTime)
        return m.writtenAt ? QDateTime::fromSecsSinceEpoch(int64_t(m.writtenAt)) : QDateTime::currentDateTime();
    return QDateTime::fromSecsSinceEpoch(int64_t(m.time));
}

// Guest and account ids live in separate fields, so the kind is compared first: a guest and an
// account differ whatever their ids hold.
bool UIMessage::_isDifferentSenders(const ZazMessage& a, const ZazMessage& b)
{
    const bool phoneA = (a.flags & ZazMessage::kFlagGuest) != 0;
    const bool phoneB = (b.flags & ZazMessage::kFlagGuest) != 0;
    if (phoneA != phoneB) return true;
    return phoneA ? a.fromGuestId != b.fromGuestId : a.fromUid != b.fromUid;
}

// newerItem may be null or of another class; the cast then gives null and a bubble ends its own
// group. Only this item's lastInGroup and unreadMarker are reset for itself: its header and
// divider are written when the next older item runs init with it as the newer one.
void UIMessage::init(History::HistoryItem* newerItem, History::MsgHandle unreadMark)
{
    cachedWidget.reset();
    clearFlag(History::lastInGroup);
    // Without the first test, a message with no handle would match an absent unread mark and get
    // the bar.
    if (handle() && handle() == unreadMark)
        setFlag(History::unreadMarker);
    else
        clearFlag(History::unreadMarker);

    if (auto* newer = dynamic_cast<UIMessage*>(newerItem)) {
        newer->clearFlag(History::showHeader | History::showDayDivider);
        // The divider is built into the newer item's row, so that row has to go as well.
        newer->cachedWidget.reset();
        const auto startsDay = [newer] {
            newer->setFlag(newer->hasFlag(History::groupItem) ? History::showHeader | History::showDayDivider
                                                              : History::showDayDivider);
        };
        // day() is the day of the month. From 23:59 on the 4th to 00:01 on the 5th the numbers
        // differ and a divider is set. From 5 March to 5 April they match, but the 31 days between
        // exceed 86,400,000 ms, so the last branch sets it.
        if (!handle() || date.date().day() != newer->date.date().day()) {
            startsDay();
        } else if (date.msecsTo(newer->date) < 86'400'000) {
            const bool bothBubbles = hasFlag(History::groupItem) && newer->hasFlag(History::groupItem);
            // With a gap of 120 seconds, bubbles of one sender at seconds 1000 and 1120 stay
            // together, while one at 1121 gets its own header. The early return leaves lastInGroup
            // cleared here and showHeader cleared on the newer item.
            if (bothBubbles && !_isDifferentSenders(*message, *newer->message) &&
                newer->timeSec - timeSec <= kGroupGapSec)
                return; // newer continues this item's group
            if (newer->hasFlag(History::groupItem)) newer->setFlag(History::showHeader);
        } else {
            startsDay();
        }
    }
    if (hasFlag(History::groupItem)) setFlag(History::lastInGroup);
}

// A search result stands without neighbours, so a bubble is both the start and the end of its
// group.
void UIMessage::initAsSearchResponse()
{
    setFlag(History::searchResponse);
    if (hasFlag(History::groupItem)) setFlag(History::lastInGroup | History::showHeader);
}

const std::shared_ptr<Elements::Element>& UIMessage::renderTree()
{
    if (cachedWidget) return cachedWidget;
    uiState->linksActive = !hasFlag(History::searchResponse);
    std::vector<std::unique_ptr<Elements::Element>> children;
    if (hasFlag(History::showDayDivider)) children.push_back(_buildDayDivider());
    if (hasFlag(History::unreadMarker)) children.push_back(_buildUnreadBar());
    children.push_back(createWidget());
    if (!hasFlag(History::searchResponse) && (message->flags & ZazMessage::kFlagRead)) {
        std::vector<uint64_t> readers;
        if (!isSearchContext() && context && context->chat) readers = context->chat->lrmMemebrsFor(message->ts);
        if (!readers.empty()) children.push_back(_buildReadInfo(readers));
    }
    // A lone view is wrapped to fill the width; several parts are stacked in the order they were
    // pushed.
    if (children.size() == 1) {
        auto box = std::make_unique<BoxElement>(std::move(children.front()));
        box->fillWidth();
        cachedWidget = std::move(box);
    } else {
        auto column = FlexElement::column();
        column->fill();
        for (auto& c : children) column->add(std::move(c));
        cachedWidget = std::move(column);
    }
    return cachedWidget;
}

Elements::Element& UIMessage::getWidget4Render()
{
    return *renderTree();
}

void UIMessage::requestWidgetRebuild()
{
    cachedWidget.reset();
    if (isSearchContext() || !context || !context->chat) return;
    // The notice runs after this call has returned, when the item may be gone. It captures a
    // lifetime token, a weak chat and the handle instead of this, and tests the token before the
    // handle is used.
    TKD::Lifetime::Token alive = m_lifetime.token();
    std::weak_ptr<TKD::Zaz::ZazChat> chat = context->chat;
    tkd_zaz_msg* h = handle();
    ui().scheduler().after(0, [alive, chat, h] {
        if (alive.expired()) return;
        if (auto c = chat.lock()) c->onMessageChanged(h);
    });
}

QString UIMessage::timeString() const
{
    return hasFlag(History::searchResponse) ? DateTimeUtils::formatDateAndTime(date) : DateTimeUtils::formatTime(date);
}

std::unique_ptr<Elements::Element> UIMessage::buildNotice(const QString& text) const
{
    auto t = History::ChatText::text(text, MsgText::style(KitFont::regular(16), QColor(MsgColors::grey)));
    t.textAlign = Qt::AlignHCenter;
    auto box = std::make_unique<BoxElement>(MsgText::build(*this, History::SelectionKey::kMainText, std::move(t)));
    box->padding({16, 8, 16, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

std::unique_ptr<Elements::Element> UIMessage::_buildDayDivider() const
{
    auto row = FlexElement::row();
    row->fill();
    const QColor rule(MsgColors::lightGrey);
    row->add(PaintElement::rule(20, 10, rule), FlexElement::Align::center, true);
    // Selectable, but adds nothing to copied text and shows no cursor.
    auto text = History::ChatText::text(DateTimeUtils::formatDateByDT(date),
                                        MsgText::style(KitFont::semibold(14), QColor(MsgColors::grey)));
    text.selectedContentProvider = &History::ChatText::zeroContanetProvide;
    text.selectionCursor = false;
    text.softWrap = false;
    auto textBox = std::make_unique<BoxElement>(MsgText::build(*this, MsgText::kDayDivider, std::move(text)));
    textBox->padding({12, 0, 12, 0});
    row->add(std::move(textBox), FlexElement::Align::center);
    row->add(PaintElement::rule(20, 10, rule), FlexElement::Align::center, true);
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({16, 12, 16, 12}).fillWidth();
    return box;
}

std::unique_ptr<Elements::Element> UIMessage::_buildUnreadBar() const
{
    auto text = std::make_unique<Elements::Label>(QStringLiteral("Unread messages"), KitFont::regular(14),
                                                  QColor(MsgColors::grey));
    // The inner padding lies on the coloured ground, while the outer margin leaves 4 px uncoloured
    // above and below.
    auto bar = std::make_unique<BoxElement>(std::move(text));
    bar->ground(QColor(MsgColors::unreadBar)).padding({0, 6, 0, 6}).fillWidth(Qt::AlignHCenter);
    auto box = std::make_unique<BoxElement>(std::move(bar));
    box->margin({0, 4, 0, 4}).fillWidth();
    return box;
}

std::unique_ptr<Elements::Element> UIMessage::_buildReadInfo(const std::vector<uint64_t>& readers) const
{
    auto row = FlexElement::row();
    const auto chat = context ? context->chat : nullptr;
    // At most three avatars are shown and the rest become a number: five readers give three
    // avatars and "+2".
    for (size_t i = 0; i < readers.size() && i < 3; ++i) {
        const QString name = MsgUsers::name(ui(), chat, readers[i]);
        Widgets::Avatar2::Style style;
        style.borderRadius = 10;
        auto avatarBox = std::make_unique<BoxElement>(
            UserAvatarElement::make(ui(), MsgUsers::find(chat, readers[i]), name, readers[i], 20, style, false));
        avatarBox->padding({0, 0, 4, 0});
        row->add(std::move(avatarBox), FlexElement::Align::center);
    }
    if (readers.size() > 3)
        row->add(std::make_unique<Elements::Label>("+" + QString::number(readers.size() - 3), KitFont::regular(12),
                                                   QColor(MsgColors::grey)),
                 FlexElement::Align::center);
    // The tooltip lists who has read the message, the last readers on top, the sender left out.
    if (context && context->chat && !isSearchContext()) {
        Elements::Interaction tip;
        // The tooltip refers to the row element, which keeps its address when its unique_ptr moves
        // into the box below.
        tip.onHover = ElementPopup::tooltip(ui(), *row, _buildReadsTooltip(), true, false);
        row->setInteraction(std::move(tip));
    }
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({0, 4, 34, 4}).fillWidth(Qt::AlignRight);
    return box;
}

// Reads context->chat without a check, so the caller must test both first, as _buildReadInfo does.
// The returned function holds copies and a pointer to the UI context, not the item, so that
// context must outlive it.
std::function<QWidget*()> UIMessage::_buildReadsTooltip() const
{
    // The lists are taken now; the tooltip is made when it shows.
    TKD::UiContext* ctx = &ui();
    const auto all = context->chat->readedMemebrsFor(message->ts);
    MembersTooltip::Options options;
    options.skipUID = message->fromUid;
    options.title = QStringLiteral("Seen by ") + QString::number(all.size());
    options.uidsTop = context->chat->lrmMemebrsSetFor(message->ts);
    return [ctx, all, options] { return MembersTooltip::build(*ctx, all, options); };
}

} // namespace Tallik::Chat::Messages
