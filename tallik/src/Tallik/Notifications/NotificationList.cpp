/*
 * Shows the assistant chat's messages, newest first, as a scrolling column of entries. Every
 * change ends in rebuildKeeping: buildHistory makes new entries from the chat or from the given
 * messages, and views whose entry shows the same are put back instead of being made again. Entries
 * reach the list through the shared m_context, whose callbacks the destructor clears. Once shown,
 * the chat is marked as read and older history is requested, either by scrolling to the end or at
 * once when everything fits.
 */
#include "Tallik/Notifications/NotificationList.h"

#include "Tallik/Notifications/NMWindowToken.h"
#include "Tallik/Utils/RootViewController.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "Tallik/Groups/GroupInviteController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Notifications {

using Groups::GroupInviteController;

NotificationList::NotificationList(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazChat> chat,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_chat(std::move(chat)), m_context(std::make_shared<NMContext>())
{
    setObjectName("notificationList");
    resize(kWidth, height());
    // The context is shared with the entries and may outlive the list, while three of its
    // callbacks capture this; the destructor has to reset them.
    m_context->chat = m_chat;
    m_context->close = std::move(close);
    m_context->accept = [this](const QString& id) { onAccept(id); };
    m_context->decline = [this](const QString& id) { onDecline(id); };
    m_context->rebuild = [this] { rebuild(); };
    if (m_chat) m_chat->addListener(this);
    // A group's record rebuilds the list (the entries about a user follow their users themselves).
    m_usersListener = TKD::Zaz::ZazUsersList::createListener(
        ctx, [](tkd_zaz_user*) {}, [this](uint64_t) { rebuild(); });
    GroupInviteController::of(ctx).addListener(this);
    // Made after the singles it outlives, so it ends before them.
    m_window = NMWindowToken::of(ctx);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = m_scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel paints itself (paintEvent); the scroll area shows it through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 4, 0, 8);
    m_body->setSpacing(0);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // (setWidget turns it on)
    outer->addWidget(scroll);
    // The end of the list asks for older history; its arrival rebuilds the list.
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, scroll](int v) {
        // v > 0 leaves out a list that fits without scrolling, whose maximum is 0; rebuildKeeping
        // asks for its history instead.
        if (m_chat && v > 0 && v == scroll->verticalScrollBar()->maximum()) m_chat->loadHistory(100);
    });

    std::weak_ptr<bool> alive = m_alive;
    ctx.scheduler().after(0, [&ctx, alive] {
        // The token can no longer be locked once the list is gone, so a popup closed before this
        // runs loads nothing.
        if (alive.lock()) GroupInviteController::of(ctx).load();
    });
    rebuild();
}

NotificationList::~NotificationList()
{
    *m_alive = false;
    m_context->chat.reset();
    m_context->close = nullptr;
    m_context->accept = nullptr;
    m_context->decline = nullptr;
    m_context->rebuild = nullptr;
    // The list holds the chat itself, so it can leave this listener set even when the window's
    // singles are gone. The two below belong to those singles and are left only while the window
    // token lives.
    if (m_chat) m_chat->delListener(this);
    if (m_window.expired()) return;
    TKD::Zaz::ZazUsersList::removeListener(m_ctx, m_usersListener);
    if (auto* c = m_ctx.findSingle<GroupInviteController>()) c->delListener(this);
}

NotificationList* NotificationList::createForAssistant(TKD::UiContext& ctx, Utils::RootViewController* stack,
                                                       std::function<void()> close)
{
    // Stays null without a client, a selected persona or a chats list; the list then shows its
    // empty state.
    std::shared_ptr<TKD::Zaz::ZazChat> assistant;
    if (auto* client = TKD::Zaz::ZazClient::single(ctx); client && client->selectedPersona())
        if (auto chats = client->selectedPersona()->chatsList()) assistant = chats->assistantChat();
    auto* list = new NotificationList(ctx, std::move(assistant), std::move(close));
    // The constructor has already built the entries; they see the stack set now because they were
    // given the same context.
    list->setPageStack(stack);
    return list;
}

void NotificationList::setPageStack(Utils::RootViewController* stack)
{
    m_context->stack = stack;
    m_context->stackAlive = stack ? stack->aliveToken() : std::weak_ptr<char>();
}

void NotificationList::setMessages(std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>> messages)
{
    // From here on the given messages replace the chat's history as the source, even when the
    // vector is empty. The chat still gets its read mark and history requests.
    m_given = std::move(messages);
    rebuild();
}

void NotificationList::onNewMessage(TKD::Zaz::ZazChat& chat, tkd_zaz_msg*, uint32_t flags)
{
    // flags is a bit set: 3 passes, 1 does not.
    if (m_chat && &chat == m_chat.get() && (flags & 2)) rebuildKeeping(nullptr);
}

void NotificationList::paintEvent(QPaintEvent*)
{
    // White, its two bottom corners rounded.
    const QRectF r = rect();
    const double radius = kBottomRadius;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    // The rectangle's corner is the control point, so the curve leaves the side one radius above
    // it and meets the bottom edge one radius before it.
    path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.left() + radius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.closeSubpath();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::white);
}

QSize NotificationList::sizeHint() const
{
    const int content = m_scroll && m_scroll->widget() ? m_scroll->widget()->sizeHint().height() : 0;
    // The content's height within the widget's limits: with limits of 100 and 600, content of 900
    // gives 600 and the rest scrolls.
    return {kWidth, std::clamp(content, minimumHeight(), maximumHeight())};
}

void NotificationList::onAccept(const QString& inviteId)
{
    GroupInviteController::of(m_ctx).acceptMyInvite(inviteId);
    rebuild();
}

void NotificationList::onDecline(const QString& inviteId)
{
    GroupInviteController::of(m_ctx).declineMyInvite(inviteId);
    rebuild();
}

void NotificationList::buildHistory()
{
    // m_entries and m_keys are filled in step and read by the same index, so a skipped message
    // must add to neither.
    m_entries.clear();
    m_keys.clear();
    std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>> messages;
    if (m_given)
        messages = *m_given;
    else if (m_chat) {
        // The chat's last message and its neighbours come loaded.
        auto last = m_chat->lastMessage();
        for (auto m = last; m && m->isValid(); m = m->prev()) messages.push_back(m);
    }
    for (auto& m : messages) {
        if (m->textEntries.empty() && m->text.isEmpty() && std::holds_alternative<std::monostate>(m->meta)) continue;
        auto entry = NotificationMessage::create(m_ctx, m, m_context);
        // The neighbour passed is the last entry kept, thus a newer message; the first entry gets
        // null.
        NotificationMessage::init(*entry, m_entries.empty() ? nullptr : m_entries.back().get());
        m_entries.push_back(std::move(entry));
        // The key has to recognise a message across rebuilds. The native handle serves for that,
        // and the object's address only where there is no handle.
        m_keys.push_back(m->handle() ? static_cast<const void*>(m->handle()) : static_cast<const void*>(m.get()));
    }
}

void NotificationList::rebuild()
{
    // Every view whose entry shows the same stays: a press or hover on it outlasts the change.
    rebuildKeeping(nullptr);
}

// changed names the key of a message whose view must be made anew, null for none; keep false makes
// all of them anew.
void NotificationList::rebuildKeeping(const void* changed, bool keep)
{
    buildHistory();
    std::vector<Shown> before = std::move(m_shown);
    // A moved-from vector has no guaranteed content, so it is cleared before it is filled again.
    m_shown.clear();
    // What the layout held: each view is either taken again below or goes.
    std::vector<QWidget*> held;
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* w = item->widget()) held.push_back(w);
        // Deleting the layout item leaves its widget alive as a child of the body; the stretch at
        // the end has no widget.
        delete item;
    }
    auto finish = [&held, this] {
        for (QWidget* w : held) {
            if (std::any_of(m_shown.begin(), m_shown.end(), [w](const Shown& s) { return s.view == w; })) continue;
            // Deletion is deferred, as a rebuild can start from a button inside one of these
            // views; hiding removes the view from sight at once.
            w->hide();
            w->deleteLater();
        }
    };
    if (m_entries.empty()) {
        auto* empty = new QWidget;
        empty->setObjectName("notificationsEmpty");
        auto* l = new QVBoxLayout(empty);
        l->setContentsMargins(0, 40, 0, 40);
        l->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/blue-message.svg", {100, 87}), 0, Qt::AlignHCenter);
        auto* text = Widgets::KitLabel::make("No new notifications", Widgets::KitFont::regular(15),
                                             QColor::fromRgba(Widgets::KitColors::grey));
        l->addWidget(text, 0, Qt::AlignHCenter);
        m_body->addWidget(empty);
        m_body->addStretch();
        // m_shown is empty here, so every former view goes. This path returns before the chat is
        // marked as read.
        finish();
        updateGeometry();
        return;
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const void* key = m_keys[i];
        const int flags = m_entries[i]->flags();
        const QString shows = m_entries[i]->shows();
        QWidget* view = nullptr;
        if (keep && key != changed)
            for (Shown& s : before)
                if (s.view && s.key == key && s.flags == flags && s.shows == shows) {
                    view = s.view;
                    // A taken view is struck out, so a second entry with the same key cannot claim
                    // it as well.
                    s.view = nullptr;
                    m_entries[i]->shownAgain();
                    break;
                }
        if (!view) view = m_entries[i]->createWidget();
        m_body->addWidget(view);
        m_shown.push_back({key, flags, shows, view});
    }
    // The stretch keeps a few entries at the top instead of spreading them over the height.
    m_body->addStretch();
    finish();
    updateGeometry();
    if (!m_chat) return;
    // With the newest entry shown the chat is read, also after a message that came while open; the
    // last entry in view asks for older history (its arrival rebuilds the list): at the end of a
    // scrolled list, else at once, and then only once per number of entries, so a chat whose whole
    // history is here is not asked again at each rebuild.
    std::weak_ptr<bool> alive = m_alive;
    m_ctx.scheduler().after(0, [this, alive] {
        if (!alive.lock() || !m_chat) return;
        m_chat->markAsReaded();
        // A maximum of 0 means all entries fit. With 5 entries it asks once and stores 5; further
        // rebuilds with 5 stay quiet, and 8 would ask again. The step is deferred so that the
        // scroll bar is read after the rebuild has returned.
        if (m_scroll->verticalScrollBar()->maximum() == 0 && m_entries.size() > m_askedWithAllShown) {
            m_askedWithAllShown = m_entries.size();
            m_chat->loadHistory(100);
        }
    });
}

} // namespace Tallik::Notifications
