#pragma once
// Tallik::Calls::CallWidget: the Phone tab's home page during a call: the user session's active
// call with its avatar, title ("Group call" for a conference outside a chat), the number of a
// phone party, the call time (redrawn every 250 ms), the two rows of call buttons (CallButtons)
// and the red hang-up button; the keypad replaces the rows with the dial pad, whose keys send
// DTMF, and the mute, hang-up and speaker buttons; a number left for dialling during the call fills
// the keypad's field when it is next built. It follows the call's visual-IVR id with its
// visual-IVR panel (VisualIvr::VisualIvrCallPanel): a new id becomes the window's current IVR call
// id (TKL::Ivr::VisualIvr) and starts the panel's 1 s poll; an id of 0 stops the poll and keeps
// the current id. The panel, once shown, carries the mute, hang-up and speaker row while expanded;
// collapsed, the screen's column takes one more flexible space. A build keeps what shows the same:
// the header, avatar, title and number take new values in place, and the buttons or the keypad
// under them are made again only when what they show changed, so a press under way, the pointer's
// hover and the keypad field's focus outlast the events and resizes that change nothing there; a
// resize to another scale sizes them anew in place; a keypad made again gives its field the old
// one's focus and cursor. GUI thread only.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Layout/CallScale.h"
#include "TKD/TkdUserSession.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {
class MediaDevices;
}
namespace Tallik::VisualIvr {
class VisualIvrCallPanel;
}

namespace Tallik::Calls {

class CallButtons;
class DialPad;

class CallWidget : public QWidget, public TKD::TkdCallSessionListenerMixin, public TKD::TkdUserSessionListenerMixIn {
public:
    static constexpr int kTimeTickMs = 250;
    static constexpr QRgb kHangupRed = 0xFFE5484D;
    // The hang-up button's icon, at every size of the button, times the scale.
    static constexpr double kHangupIcon = 70;
    // The call direction of an outgoing call (spcCallDirection).
    static constexpr uint32_t kOutgoing = 2;

    explicit CallWidget(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~CallWidget() override;

    // The window's current IVR call id (unset until a call reports one), the one the panel polls.
    static QString& currentIvrCallId(TKD::UiContext& ctx);
    // Where the visual-IVR panel plugs in: told the screen, the new IVR id ("0" or empty: none) and
    // the panel's title each time the shown call's IVR id changes. Unset: nothing is told.
    struct IvrSlot {
        explicit IvrSlot(TKD::UiContext&) {}
        std::function<void(CallWidget&, const QString& ivrCallId, const QString& title)> onCall;
    };
    static IvrSlot& ivrSlot(TKD::UiContext& ctx);
    // The peer's name, then on a second line its number (none for a "999002+" number).
    QString ivrTitle() const;

    const std::shared_ptr<TKD::TkdCallSessionImpl>& shown() const { return m_call; }
    bool isKeypadShown() const { return m_keypad; }
    // The keypad's pad of the last build (null while the keypad is hidden).
    DialPad* dialPad() const;
    bool isIvrPolling() const;
    VisualIvr::VisualIvrCallPanel& ivrPanel() { return *m_ivr; }
    QString titleText() const;
    QString numberText() const;
    // The call time; "Calling…" while an outgoing two-party call has not started.
    QString timeText() const;
    static bool isCalling(const TKD::TkdCallSessionImpl& call);
    void setKeypadShown(bool shown);
    void rebuild();
    // Bit 0x2 of the local participant's state flags.
    bool isMuted() const;
    const Widgets::CallScale& scaleFactors() const { return m_scale; }
    CallButtons& buttons() { return *m_buttons; }
    // The screen's media settings; a device selector it opens keeps them while it stays.
    const std::shared_ptr<Settings::MediaDevices>& devices() const { return m_ms; }
    QWidget* speakerButton() const { return m_speaker; }
    // The overlay item this screen opened last; closed when the screen goes.
    void setLastOverlay(int64_t id) { m_lastOverlay = id; }
    int64_t lastOverlay() const { return m_lastOverlay; }

    // TkdCallSessionListenerMixin.
    // A conference's picture is made of its participants.
    void onParticipantAdded() override;
    void onParticipantRemoved() override;
    void onParticipantInfoChanged(uint32_t, tkd_cp*) override;
    void onParticipantStateChanged(uint32_t id, tkd_cp*) override;
    void onSessionInfoChanged() override;
    void onSessionStateChanged() override { rebuild(); }
    // TkdUserSessionListenerMixIn.
    void onHoldCallChanged() override { rebuild(); }
    void onActiveCallChanged() override { rebuild(); }
    void onCallChanged(const TKD::TkdCallSessionPtr& call) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The column of the keypad or of the call buttons, built for the keypad flag now; the header,
    // avatar, title and number then take their values in place.
    void buildBody();
    // The part under the number, built again only when what it shows changed.
    void buildLower();
    void setCall(std::shared_ptr<TKD::TkdCallSessionImpl> call);
    void fixupIvrCallId();
    std::shared_ptr<TKD::TkdCallSessionImpl> activeCall() const;
    // iconSize 0: half the button.
    // Red with the phone icon: hangs up the active call.
    QWidget* hangupButton(int size, int iconSize);
    QWidget* roundButton(const QString& name, const QString& icon, QRgb fill, QRgb iconColor, int size,
                         std::function<void()> onTap, int iconSize = 0);
    // A round button's ground; its name and size are set.
    static void fillRound(QWidget* box, QRgb fill);
    // A round button of roundButton at another size, in place.
    static void resizeRound(QWidget* box, int size, int iconSize);
    // The part under the number at another scale, in place: its buttons, the pad and its gaps.
    void rescaleLower(const Widgets::CallScale& s);
    // The mute and speaker buttons of a controls row show the call's mute and audio state.
    void showControlsState(QWidget* row) const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    uint32_t m_localParticipant = 0;
    bool m_keypad = false;
    bool m_rebuilding = false;
    // What the keypad's field holds, kept across builds.
    QString m_keypadText;
    QPointer<DialPad> m_dialPad;
    // The IVR id the IVR slot was last told.
    QString m_ivrCallId;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    bool m_bodyKeypad = false;
    QHBoxLayout* m_avatarRow = nullptr;
    QPointer<QWidget> m_avatar;
    const void* m_avatarCall = nullptr;
    QPointer<QLabel> m_title;
    QPointer<QWidget> m_chevron;
    QPointer<QLabel> m_number;
    QVBoxLayout* m_lowerColumn = nullptr;
    QPointer<QWidget> m_lower;
    // Mute, hang-up and speaker under the keypad, while it is shown.
    QPointer<QWidget> m_keypadControls;
    // The hang-up button under the rows, while the keypad is hidden.
    QPointer<QWidget> m_hangup;
    // The part's flexible space above the rows (flexible only at scale 1) and its gaps, each so
    // many times the scale high; they live with the part.
    QSpacerItem* m_topSpace = nullptr;
    std::vector<std::pair<QSpacerItem*, double>> m_gaps;
    // What the part under the number was built from.
    struct LowerShows {
        const void* call = nullptr;
        bool keypad = false;
        double scale = 0;
        bool muted = false;
        bool audioOn = false;
        bool ivrCollapsed = false;
        QStringList rows;
        bool operator==(const LowerShows&) const = default;
    };
    LowerShows m_lowerShows;
    QSize m_builtFor;
    Widgets::CallScale m_scale;
    std::shared_ptr<Settings::MediaDevices> m_ms;
    std::unique_ptr<CallButtons> m_buttons;
    QPointer<QWidget> m_speaker;
    int64_t m_lastOverlay = 0;
    std::unique_ptr<VisualIvr::VisualIvrCallPanel> m_ivr;
};

} // namespace Tallik::Calls
