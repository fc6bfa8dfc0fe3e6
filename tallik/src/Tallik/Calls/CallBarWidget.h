#pragma once
// Tallik::Calls::CallBarWidget: wraps the page of a main-window tab and, while the user session
// has an active call and showActiveCall is set, puts the active call's bar above it: a green bar
// with the microphone (crossed out while self-muted) at the left, the call's name in the middle
// (a tap shows the Phone tab) and the hang-up icon at the right. It follows the user session's
// active-call changes. Above it, a row of top bars (80 high) for calls that wait for the user: the
// host lobby's callers and calls on the user's other devices, at most two, sharing the width by
// CallBarFlex; only an expanded bar shows its texts, only the selected one its button ("Connect"
// for another device's call, whose menu opens under it and goes when that call's bar goes; the
// chevron that opens the host-lobby panel). A rebuild that would show the same bars (an animation's
// tick, an event that changes nothing shown) only moves their widths. The row is never rebuilt
// inside its own rebuild: hiding the old row and showing the new one under a resting pointer makes
// Qt send the bars enter and leave events, which are not the pointer's moves; they are ignored, a
// rebuild asked for meanwhile runs after it, and the hover is then squared with the bar under the
// pointer. GUI thread only.
#include "TKD/TkdCSList.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/Calls/CallBarFlex.h"

#include <QLayout>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class TkdCallSessionImpl;
class UiContext;
}

namespace Tallik::Calls {

class CallBarWidget : public QWidget, public TKD::TkdUserSessionListenerMixIn {
public:
    static constexpr QRgb kActiveBegin = 0xFF1EA33B;
    static constexpr QRgb kActiveEnd = 0xFF55CBB3;
    static constexpr int kActiveHeight = 50;

    CallBarWidget(TKD::UiContext& ctx, QWidget* child, bool showActiveCall, QWidget* parent = nullptr);
    ~CallBarWidget() override;

    static constexpr int kTopHeight = 80;
    static constexpr QRgb kGradientBegin = 0xFFB06AB3;
    static constexpr QRgb kGradientEnd = 0xFF4668DC;
    static constexpr int kTickMs = 16;

    QWidget* child() const { return m_child; }
    QWidget* activeBar() const { return m_bar; }
    QWidget* topRow() const { return m_top; }
    CallBarFlex& flex() { return m_flex; }
    // A bar's ground: content on a left-to-right gradient from gradientBegin to gradientEnd,
    // rounded by radius.
    static QWidget* container(QLayout* content, QRgb gradientBegin = kGradientBegin, QRgb gradientEnd = kGradientEnd,
                              qreal radius = 8);
    // A call bar's body in a container: [avatarTo, an arrow-left] when avatarTo is
    // given, the avatar, the title (white semibold) over the subtitle (light grey), each keeping its
    // line when absent, then the trailing control.
    static QWidget* buildBar(TKD::UiContext& ctx, QWidget* avatar, QWidget* trailing,
                             const std::optional<QString>& title, const std::optional<QString>& subtitle,
                             QWidget* avatarTo = nullptr, QMargins padding = QMargins(16, 15, 16, 15),
                             QRgb gradientBegin = kGradientBegin, QRgb gradientEnd = kGradientEnd);
    // The active call's row: the microphone, the name filling the middle, the hang-up control.
    static QWidget* buildActiveCallBar(QWidget* mic, QWidget* hangup, QRgb gradientBegin, QRgb gradientEnd,
                                       QWidget* name);
    void checkCalls();
    void rebuildTop();
    // Rebuilds the row once the event loop is back (several asks, one rebuild).
    void rebuildTopLater();
    void tapTop(int index);
    void enterTop(int index);
    void leaveTop(int index);
    // Opens the host-lobby panel; the lobby bar's chevron turns up while it is open.
    void openLobby();
    bool isLobbyClosed() const { return m_lobbyClosed; }

    void onActiveCallChanged() override { checkCalls(); }
    void onCallChanged(const TKD::TkdCallSessionPtr&) override { checkCalls(); }

private:
    TKD::UiContext& m_ctx;
    QWidget* m_child;
    bool m_showActiveCall;
    void animate();
    // Hover as the pointer stands: on the non-selected bar under it, off when it left the hovered one.
    void squareHover();
    // Removes an open Connect menu once the event loop is back.
    void closeConnectMenu();

    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_top;
    CallBarFlex m_flex;
    uint64_t m_tick = 0;
    bool m_lobbyClosed = true;
    bool m_rebuilding = false;
    bool m_rebuildQueued = false;
    bool m_squareQueued = false;
    std::shared_ptr<TKD::TkdCSCListener> m_collections;
    QPointer<QWidget> m_connectMenu;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_connectCall;
    // What the top bars show apart from their widths (the other-device calls, the lobby's place
    // as null), and what the active call's bar shows: a build that would show the same keeps the
    // widgets and only moves the widths.
    struct TopShows {
        std::vector<const void*> calls;
        std::vector<bool> expanded;
        std::vector<QString> titles;
        int selected = 0;
        bool lobbyClosed = true;
        bool operator==(const TopShows&) const = default;
    };
    TopShows m_topShows;
    struct ActiveShows {
        const void* call = nullptr;
        bool muted = false;
        QString name;
        bool operator==(const ActiveShows&) const = default;
    };
    ActiveShows m_activeShows;
};

} // namespace Tallik::Calls
