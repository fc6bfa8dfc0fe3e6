#pragma once
// Tallik::Notifications::NotificationMessage: the base of the notification list's entries over an
// assistant message: its date and flags (4: a day header above it, 1: a divider below it), the
// entry of each message kind (create), and the pieces the entries' views share (avatar row, title,
// wipe button, answer pills). Entries of one day within 24 hours share one header and are divided
// by lines.
#include "TKD/Zaz/ZazMessage.h"

#include <QDateTime>
#include <QRgb>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
class ZazUser;
class ZazUsersList;
} // namespace TKD::Zaz

namespace Tallik::Utils {
class RootViewController;
}

namespace Tallik::Notifications {

// What entries reach of their list; the callbacks are cleared when the list goes away.
struct NMContext {
    std::shared_ptr<TKD::Zaz::ZazChat> chat;
    // The root page stack of the tab whose header shows the bell; group pages open on it.
    Utils::RootViewController* stack = nullptr;
    std::weak_ptr<char> stackAlive;
    Utils::RootViewController* liveStack() const { return stackAlive.expired() ? nullptr : stack; }
    std::function<void()> close;
    std::function<void(const QString& inviteId)> accept;
    std::function<void(const QString& inviteId)> decline;
    std::function<void()> rebuild; // the list's entries again
};

class NotificationMessage : public std::enable_shared_from_this<NotificationMessage> {
public:
    static constexpr int kDayHeader = 4;
    static constexpr int kDivider = 1;

    NotificationMessage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                        std::shared_ptr<NMContext> context);
    virtual ~NotificationMessage() = default;

    // The entry of the message's kind: a mention, a meeting invitation or removal, else a group,
    // connection or team message.
    static std::shared_ptr<NotificationMessage> create(TKD::UiContext& ctx,
                                                       std::shared_ptr<TKD::Zaz::ZazMessage> message,
                                                       std::shared_ptr<NMContext> context);
    // Sets this entry's header, or the divider of previous (the newer entry).
    static void init(NotificationMessage& entry, NotificationMessage* previous);
    void setFlag(int value) { m_flags |= value; }
    int flags() const { return m_flags; }
    const QDateTime& date() const { return m_date; }
    void setDate(QDateTime date) { m_date = std::move(date); }
    const TKD::Zaz::ZazMessage& message() const { return *m_message; }

    // One list item: the day header, the entry's view and the divider, as the flags ask.
    QWidget* createWidget(QWidget* parent = nullptr) const;
    // The entry's view. Here: the view of an entry of the message's kind (for an entry made as
    // the base).
    virtual QWidget* buildWidget() const;
    // What the entry's view shows of the models that the list follows (the groups, the pending
    // invites): a view made for the same message is kept while this stays. Here: nothing.
    virtual QString shows() const { return {}; }
    // The list keeps the view made for this message over a rebuild (it is not built again).
    virtual void shownAgain() const {}

    // A pill button of the entries ("notification.<label>", ".busy" added while its answer runs).
    static constexpr int kBusySize = 20;
    // The answer pills' height; their corners are half of it.
    static constexpr int kButtonHeight = 34;
    // A pill with its label; without onTap inactive, with the busy indicator over it when busy.
    static QWidget* button(TKD::UiContext& ctx, const QString& label, QRgb fill, QRgb ink, std::function<void()> onTap,
                           bool busy = false);

protected:
    // The row of the user's avatar (48 square, no border) and the content beside it, at the top.
    QWidget* buildDefaultLayout(const std::shared_ptr<TKD::Zaz::ZazUser>& user, QWidget* content) const;
    // Its avatar of user: 48 by 48, no border ("notificationFromUserAvatar").
    QWidget* buildAvatar(const std::shared_ptr<TKD::Zaz::ZazUser>& user) const;
    // The name on one line, fading out when too long; trailing after it when given.
    static QHBoxLayout* buildTitle(const QString& name, QLayout* trailing = nullptr);
    // The close icon that wipes the message and then calls callback (the wait indicator while
    // the message is being wiped), after sibling and a gap of 2 when given.
    QHBoxLayout* buildWipeButton(std::function<void()> callback, QWidget* sibling = nullptr) const;
    // A spacer, Decline, 14, Accept and a spacer, all four sharing the width equally. pending:
    // an answer runs (true accepting, false declining): both inactive, its pill busy.
    QHBoxLayout* acceptDeclineButtons(std::function<void()> accept, std::function<void()> decline,
                                      std::optional<bool> pending) const;
    // The selected persona's users list, else null.
    std::shared_ptr<TKD::Zaz::ZazUsersList> usersList() const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMessage> m_message;
    std::shared_ptr<NMContext> m_context;

private:
    void addDivider(QVBoxLayout* column) const;

    QDateTime m_date;
    int m_flags = 0;
};

} // namespace Tallik::Notifications
