#pragma once
// Tallik::Conf::ConfControlPanel: the bar along the bottom of the conference screen: hold release
// or microphone, camera, share, record, attendees (with participant and waiting-caller counts),
// chat, reactions, view and leave; the "You are muted" hint while the user speaks muted, a short
// notice above the bar, and push to talk: holding the space bar unmutes a muted microphone once
// and releasing it (or losing the focus) mutes it again; auto-repeated presses and releases change
// nothing. Its static builders are shared with the lobby and the tiles. GUI thread.
#include "TKD/TkdCSList.h"
#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdMediaSettings.h"
#include "TKD/Scheduler.h"
#include "Tallik/Conf/ConfState.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfControlPanel : public QWidget, public ConfStateListenerMixin, public TKD::TkdCallSessionListenerMixin {
public:
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;
    enum class InfoType { none, virtualBackground, noiseReduction, unmuteFail };
    static constexpr int kHeight = 90;
    static constexpr int kMutedPollMs = 50;
    static constexpr int kNoticeMs = 3000;
    static constexpr QRgb kRed = 0xFFFF5F5F;
    static constexpr QRgb kGrey = 0xFF8993A4;
    static constexpr QRgb kButton = 0xFF3B3E46;
    static constexpr QRgb kDark = 0xFF172B4D;
    static constexpr QRgb kPanel = 0xFF24262C;
    // How far from the muted hint's left edge its arrow points down.
    static constexpr qreal kHintArrowOffset = 16;
    static constexpr const char* kMutedHint = "You are muted. Press and hold\n\u201Cspace\u201D to say something.";
    static constexpr const char* kVBUpdating = "Virtual background plugin is updating now. Please wait for update "
                                               "finished or turn off virtual background in video settings.";

    ConfControlPanel(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent = nullptr);
    ~ConfControlPanel() override;
    void dispose();

    InfoType noticeKind() const { return m_noticeKind; }
    bool spaceHeld() const { return m_spaceHeld; }
    // The widgets above the bar (children of the panel's parent), or null.
    QWidget* noticeWidget() const { return m_notice; }
    QWidget* mutedHintWidget() const { return m_hint; }

    // Builders. panelButton: a column at least 70 wide with a 48 round button over its label; name
    // keys the column, so that menus stand relative to it.
    static QWidget* panelButton(TKD::UiContext& ctx, const QString& name, const QString& label,
                                std::function<void()> onTap, const QString& icon, QRgb bgColor = kButton,
                                QRgb svgColor = 0xFFFFFFFF);
    // A panelButton with a chevron at its right edge (onMenu gets the column) and a level indicator
    // over the button that taps like it.
    static QWidget* panelButton2(TKD::UiContext& ctx, QRgb bgColor, const QString& label,
                                 std::function<void(QWidget*)> onMenu, std::function<void()> onTap,
                                 const QString& icon, const QString& name, QWidget* level = nullptr,
                                 QRgb svgColor = 0xFFFFFFFF);
    // A panelButton with badges at its top: leftCounter white, rightCount red; both tap like it.
    static QWidget* panelButtonWithTopCounters(TKD::UiContext& ctx, QRgb bgColor, const QString& label,
                                               std::function<void()> onTap, int rightCount, QRgb svgColor,
                                               const QString& icon, const QString& name, int leftCounter = 0);
    static QWidget* panelButtonBadge(int count, QRgb color, QRgb textColor);
    static QWidget* muteBtn(TKD::UiContext& ctx, const CallPtr& call, bool selfMuted, TKD::TkdMediaSettings* ms,
                            std::optional<bool> isActualMuted = std::nullopt);
    static QWidget* videoBtn(TKD::UiContext& ctx, const CallPtr& call, TKD::TkdMediaSettings* ms);
    static QWidget* leaveBtn(TKD::UiContext& ctx, const CallPtr& call);
    static QWidget* buildMuteButton(TKD::UiContext& ctx, bool muted, double size, double iconSize,
                                    std::function<void()> onTap = {});
    static QWidget* buildKrispButton(TKD::UiContext& ctx, bool on, double size, std::function<void()> onTap = {});
    static QWidget* buildVBButton(TKD::UiContext& ctx, bool on, double size, double iconSize,
                                  std::function<void()> onTap = {});
    // Give a control made by the builder above another state in place: a press, the pointer and
    // its tooltip stay with it.
    static void showMuteButton(QWidget* button, bool muted);
    static void showKrispButton(QWidget* button, bool on);
    static void showVBButton(QWidget* button, bool on);
    // Gives a control made by the builders above another size (its icon iconSize, centred).
    static void resizeButton(QWidget* button, double size, double iconSize);

    // ConfStateListenerMixin.
    void onCallChanged() override;
    void onShowAttendeeChanged() override { rebuild(); }
    void onNotification(int kind, const QString& text) override;
    void showVideoSettings() override;
    // TkdCallSessionListenerMixin.
    void onSessionInfoChanged() override;
    void onSessionStateChanged() override;
    void onParticipantAdded() override { rebuild(); }
    void onParticipantRemoved() override { rebuild(); }
    void onParticipantStateChanged(uint32_t participantId, tkd_cp* participant) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Takes the focus as it comes on screen while the side panel is closed.
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Makes a control of the row again only when what it shows changed, so that a press on a
    // button survives the events that change nothing there, also while another button changes;
    // the notice and the hint follow every time.
    void rebuild();
    void placeFloating();
    void fixupVoipInfo();
    void attachCall();
    void releaseSpace();
    // The share window above-left of anchor, remembered; removed on the next turn of the loop.
    void showSIS(QWidget* anchor);
    void disposePopup();
    // The row's controls, each with its kind (its key) and its builder; a stretch has none. A
    // control with an update takes a change of its state (shows) on the control it has, in place.
    struct Piece {
        QString key;
        std::function<QWidget*()> build;
        QString shows;
        std::function<void(QWidget*)> update;
    };
    std::vector<Piece> rowPieces();
    // Makes anew only the controls whose key changed; a new state alone changes in place.
    void updateRow();
    struct Shown {
        QString key;
        QPointer<QWidget> widget;
        QString shows;
    };

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    TKD::TkdMediaSettings* m_ms;
    CallPtr m_call;
    TKD::TkdParticipantInfo m_local;
    std::shared_ptr<TKD::TkdCSCListener> m_lobbyListener;
    InfoType m_noticeKind = InfoType::none;
    QString m_noticeText;
    TKD::Scheduler::Id m_noticeTimer = 0;
    bool m_mutedVoice = false;
    TKD::Scheduler::Id m_mutedTimer = 0;
    bool m_spaceHeld = false;
    bool m_disposed = false;
    QWidget* m_row = nullptr;
    // The row's items as shown, in the order of rowPieces.
    std::vector<Shown> m_shownPieces;
    QPointer<QWidget> m_micButton;
    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_hint;
    // The share window last opened from the panel (or the one that took its place).
    QPointer<QWidget> m_sharePopup;
};

} // namespace Tallik::Conf
