#pragma once
// Tallik::Calls::CallErrorPopup: the dialog that tells the user a call failed, with the next step
// by the session's end reason: 2 try the number again, 3 acknowledge, 4 add funds; other reasons
// show the title alone. One at a time per window: a failure while one is open is dropped. The
// window forgets the open popup when its dialog goes, however it was closed (its buttons, Escape,
// another dialog), so the next failure shows again. GUI thread only.
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
class TkdCallSession;
} // namespace TKD

namespace Tallik::Calls {

class CallErrorPopup {
public:
    struct Content {
        QString text;   // empty for the title alone
        QString button; // empty for no button
    };
    static Content contentFor(int64_t code);

    static void show(TKD::UiContext& ctx, int64_t code, const QString& number);
    // A call ended: when it was active on this device and the reason is above 1, the popup shows
    // with the peer's displayed number (none for a call inside a chat).
    static void onCallEnded(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSession>& call, int32_t reason);
    static void hide(TKD::UiContext& ctx);
    static bool isShown(TKD::UiContext& ctx);
    // The open popup's box, or null.
    static QWidget* shownWidget(TKD::UiContext& ctx);
};

} // namespace Tallik::Calls
