#pragma once
// Tallik::Calls::IncomingCall: the incoming-call screen of the call window: "Call from" with the
// ringing call's avatar (a chat call's chat avatars once the window has them), caller and a phone
// party's number, and with personas "to" with the local party; Accept and Decline, or with another
// call End & Accept, Decline and Hold & Accept (the window's slot), Merge call when the two can be
// merged; "Send message" with its quick replies (not for a conference); "You earn" on a paid call;
// on a violet gradient, black to red with a warning in place of the
// picture for a call marked suspected spam. Accept accepts the ringing call; Hold & Accept is the
// window's hold-and-accept slot (IncomingCall::Hooks), without one the button does nothing. It
// listens to the ringing call and builds itself again when the call's information or state changes;
// the window hands it its ringing and active call on each refresh (setCalls), and it shows them in
// place. GUI thread only.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCSList.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class IncomingCall : public QWidget, public TKD::TkdCallSessionListenerMixin {
public:
    using HoldAndAccept =
        std::function<void(const TKD::TkdCallSessionPtr& ringing, const TKD::TkdCallSessionPtr& active)>;
    // The window's slots, ctx.single<IncomingCall::Hooks>().
    struct Hooks {
        explicit Hooks(TKD::UiContext&) {}
        HoldAndAccept holdAndAccept;
    };
    static Hooks& hooks(TKD::UiContext& ctx);

    IncomingCall(TKD::UiContext& ctx, TKD::TkdCallSessionPtr ringing, TKD::TkdCallSessionPtr active,
                 std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars, QWidget* parent = nullptr);
    ~IncomingCall() override;

    // What the screen shows of the caller: the peer's name, else its number.
    static QString callerOf(const TKD::TkdCallSessionPtr& call);
    static constexpr int kBlock = 220;
    static constexpr QRgb kTop = 0xFFB06AB3;
    static constexpr QRgb kBottom = 0xFF4568DC;
    static constexpr QRgb kSpamTop = 0xFF000000;
    static constexpr QRgb kSpamBottom = 0xFFD80027;

    // Accept without another call, else none.
    QWidget* acceptButton() const { return m_accept; }
    // Hold & Accept with another call, else none.
    QWidget* holdAndAcceptButton() const { return m_holdAndAccept; }
    bool isSpamStyled() const { return m_spam; }
    // "Send message" opens the quick replies; none for a conference.
    QWidget* sendMessageLink() const { return m_sendMessage; }

    // Draws again what changed; a screen that would look the same keeps its buttons (a press on
    // Accept under way stays).
    void refresh() { build(); }
    // Shows these calls from now on (listening to the new ringing one): the parts that look the same
    // stay, and their buttons act on the calls shown now.
    void setCalls(TKD::TkdCallSessionPtr ringing, TKD::TkdCallSessionPtr active);

    // TkdCallSessionListenerMixin.
    void onSessionInfoChanged() override { build(); }
    void onSessionStateChanged() override { build(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // What the screen shows of its calls.
    struct Shown {
        bool spam = false;
        TKD::TkdCallPeerInfo peer;
        Widgets::CallAvatar::Session avatar;
        bool two = false;
        TKD::TkdCallPeerInfo local;
        bool withOther = false;
        bool canMerge = false;
        bool conference = false;
        int64_t cost = 0;
        bool sameParties(const Shown& o) const;
        bool sameActions(const Shown& o) const;
    };
    Shown shownNow() const;
    void build();
    // The parties with the earnings badge; the answer buttons, Merge call and Send message.
    QWidget* buildParties();
    QWidget* buildActions();
    // A party: its picture, then after gap the label and name on one line, and a phone party's
    // number.
    static QWidget* partyBlock(const QString& label, QWidget* name, const QString& number, QWidget* picture, int gap);

    TKD::UiContext& m_ctx;
    TKD::TkdCallSessionPtr m_ringing, m_active;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_listened;
    std::optional<QList<TKD::TkdAvatarInfo>> m_chatAvatars;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_parties;
    QPointer<QWidget> m_actions;
    // Child of the body.
    QWidget* m_badge = nullptr;
    std::optional<Shown> m_shown;
    QWidget* m_accept = nullptr;
    QWidget* m_holdAndAccept = nullptr;
    QWidget* m_sendMessage = nullptr;
    bool m_spam = false;
};

} // namespace Tallik::Calls
