#pragma once
// Tallik::Notifications::NotificationMessage: one entry of the notification list over an assistant
// message: its date and flags (4: a day header above it, 1: a divider below it) and its view
// (avatar, title with the status tag, sentence, and Accept and Decline while the invite is
// pending). Entries of one day within 24 hours share one header and are divided by lines.
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Notifications/NMGroupInvite.h"

#include <QDateTime>
#include <QRgb>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazChat;
}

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

class NotificationMessage {
public:
    static constexpr int kDayHeader = 4;
    static constexpr int kDivider = 1;

    NotificationMessage(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazMessage> message,
                        std::shared_ptr<NMContext> context);

    // Sets this entry's header, or the divider of previous (the newer entry).
    static void init(NotificationMessage& entry, NotificationMessage* previous);
    void setFlag(int value) { m_flags |= value; }
    int flags() const { return m_flags; }
    const QDateTime& date() const { return m_date; }
    void setDate(QDateTime date) { m_date = std::move(date); }
    const TKD::Zaz::ZazMessage& message() const { return *m_message; }
    // The user a mention or meeting entry is about (nil for the other kinds and without a list).
    tkd_zaz_user* fromUser() const;
    bool isFromUser() const;

    // The reading from the models: names from the users list, pending from GroupInviteController.
    NMGroupInvite::Reading reading() const;
    QString inviteId() const;
    QWidget* createWidget(QWidget* parent = nullptr) const;
    // A pill button of the entries ("notification.<label>", ".busy" added while its answer runs).
    static constexpr int kBusySize = 20;
    // The answer pills' height; their corners are half of it.
    static constexpr int kButtonHeight = 34;
    // A pill with its label; without onTap inactive, with the busy indicator over it when busy.
    static QWidget* button(TKD::UiContext& ctx, const QString& label, QRgb fill, QRgb ink, std::function<void()> onTap,
                           bool busy = false);

private:
    void addDivider(QVBoxLayout* column) const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazMessage> m_message;
    std::shared_ptr<NMContext> m_context;
    QDateTime m_date;
    int m_flags = 0;
};

} // namespace Tallik::Notifications
