/*
 * Turns the fixed reply list into menu elements whose handlers all end in one send-and-decline
 * routine. That routine chooses among four main window requests by two questions: whether the
 * caller has a uid, and whether the reply is a custom one. The message request goes out before the
 * menu is removed and the call is declined.
 */
#include "Tallik/Calls/QuickReplies.h"

#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

namespace Tallik::Calls {

const std::vector<QuickReplies::Entry>& QuickReplies::entries()
{
    static const std::vector<Entry> list{{"Please, text me.", false, true},
                                         {"Can you call back later?", false, true},
                                         {QString::fromUtf8("I\u2019ll call you back."), false, false},
                                         {"+Write a new message", true, false}};
    return list;
}

std::vector<CallMenuElement> QuickReplies::produceMenu(TKD::UiContext& ctx,
                                                      const std::shared_ptr<TKD::TkdCallSessionImpl>& call)
{
    std::vector<CallMenuElement> menu;
    // The handlers run after this method has returned, so they carry the context's address; the
    // context must outlive the elements.
    TKD::UiContext* c = &ctx;
    for (const Entry& e : entries())
        menu.push_back({call, e.text, e.custom, e.separator, [c](const CallMenuElement& chosen) {
                            sendMessageAndHangUp(*c, chosen.call, chosen.text, chosen.custom);
                        }});
    return menu;
}

void QuickReplies::sendMessageAndHangUp(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                                        const QString& text, bool custom)
{
    if (!call) return;
    // Both ends are read while the call is still up, before anything below ends it.
    const TKD::TkdCallPeerInfo caller = call->peerInfo();
    const TKD::TkdCallPeerInfo local = call->localInfo();
    const QString myUid = QString::number(local.uid);
    // A uid of 0 means that the caller is known by number only; with a uid the number is not used.
    if (caller.uid != 0) {
        const QString uid = QString::number(caller.uid);
        if (custom)
            Mw::MainWindowIPC::openChatByUID(ctx, uid, myUid, local.numberValue);
        else
            Mw::MainWindowIPC::sendMessageToUid(ctx, uid, text, myUid);
    } else if (custom) {
        Mw::MainWindowIPC::openChatByNumber(ctx, caller.numberValue, myUid, local.numberValue);
    } else {
        Mw::MainWindowIPC::sendMessageToNumber(ctx, caller.numberValue, text, myUid);
    }
    Widgets::OverlayLayer::removeTopItem(ctx);
    call->hungup();
}

} // namespace Tallik::Calls
