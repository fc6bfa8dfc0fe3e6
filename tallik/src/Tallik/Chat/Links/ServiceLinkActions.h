#pragma once
// Tallik::Chat::Links::ServiceLinkActions: what a tap on a link of a message text does. A service
// user link calls, chats with, meets or shows the number of its dial number; a meeting link is
// first resolved to its user (one look-up per address at a time; the item that shows the address
// when the look-up ends is rebuilt) and then meets that user. A call or a meeting call starts only
// once the person said Yes to its question ("Call <number>?", "Join the meeting call <number>?",
// "Join this meeting call?"), as a handed-over link asks; any other link opens through the URL
// check. Contact pages go to the chat tab's second page, never from a search context. Thread: its
// UI thread.
#include "TKD/Zaz/ZazContactsInfo.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz::Api {
class ZazAPILookupUser;
}

namespace Tallik::Chat::Links {

class ServiceLinkActions {
public:
    // Rebuilds the item that shows a link; it guards its own lifetime.
    using Rebuild = std::function<void()>;

    // action empty: the address's last path part.
    static void applyTallikLinkAction(TKD::UiContext& ctx, const QString& address, bool searchContext,
                                      QString action = {});
    // The tap of an ordinary link.
    static void openDefaultUrl(TKD::UiContext& ctx, const QString& address, bool searchContext, Rebuild item);
    // True when the address is a meeting link, handled here (its look-up started or running).
    static bool tryProcessMLink(TKD::UiContext& ctx, const QString& address, Rebuild item);
    static void clearPendingURL(TKD::UiContext& ctx, const QString& address);
    // While the address's look-up runs: true, and item becomes the one rebuilt at its end.
    static bool takePending(TKD::UiContext& ctx, const QString& address, Rebuild item);
    static bool isPending(TKD::UiContext& ctx, const QString& address);
    // The text of a card's link: its action and name (a card without a name takes the display name
    // of its user's contact), or its address when there is no name.
    static QString cardText(TKD::UiContext& ctx, const TKD::Zaz::ZazContactCard& card);
    // The contact page of a user as the chat tab's second page (not from a search context).
    static void showContactPage(TKD::UiContext& ctx, uint64_t userId, bool searchContext);

private:
    struct Pending {
        Rebuild item;
        std::shared_ptr<TKD::Zaz::Api::ZazAPILookupUser> request;
    };
    // The addresses whose user is being looked up.
    struct PendingURLs {
        explicit PendingURLs(TKD::UiContext&) {}
        std::map<QString, Pending> map;
    };
    static void onLookedUp(TKD::UiContext& ctx, const QString& address, const QString& code, bool ok);
    static void askFirst(TKD::UiContext& ctx, const QString& question, std::function<void()> start);
};

} // namespace Tallik::Chat::Links
