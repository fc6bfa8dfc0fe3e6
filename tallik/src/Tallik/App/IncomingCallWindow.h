#pragma once
// Tallik::App::IncomingCallWindow: the root content of the incoming-call window (window 3). The
// window's own call list tells it of calls; it shows the first ringing call (with the call that is
// active then) on the incoming-call screen, shows the native window when a call starts ringing
// and hides it when none rings any more. A chat call's avatars and hold-and-accept are asked of
// the main window. A primary-button press anywhere in the 600 x 600 content, its controls
// included, drags the native window.
// State per window in ctx.single<IncomingCallWindow::State>(); GUI thread only.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCSListImpl.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class IncomingCallWindow : public QWidget {
public:
    static constexpr int kSize = 600;
    static constexpr QRgb kBackground = Widgets::KitColors::mint;

    struct State {
        explicit State(TKD::UiContext&) {}
        std::shared_ptr<TKD::TkdCSListImpl> list;
        std::shared_ptr<TKD::TkdCSListListener> listener;
        TKD::TkdCallSessionPtr ringing;
        TKD::TkdCallSessionPtr active;
        bool shown = false;
        QPointer<IncomingCallWindow> window;
        QPointF pressPosition;
        bool dragging = false;
    };
    static State& state(TKD::UiContext& ctx);

    // Once, before the root: the window's call list and its listeners, the screen's
    // hold-and-accept slot and the window channel's request handler.
    static void initWindow(TKD::UiContext& ctx);
    // The window's root: an AppWindow holding this content.
    static QWidget* create(TKD::UiContext& ctx, QWidget* parent);
    static void holdAndAccept(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& ringing,
                              const TKD::TkdCallSessionPtr& active);

    explicit IncomingCallWindow(TKD::UiContext& ctx, QWidget* parent = nullptr);
    // The shown screen, or the empty box without a ringing call.
    QWidget* content() const { return m_content; }
    // Draws the window's screen again for its ringing and active calls.
    static void refresh(TKD::UiContext& ctx);

protected:
    // Sees the mouse events of the whole content before its controls take them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    static void onNewCall(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& call);
    static void onCallChanged(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& call);
    static void onCallFinished(TKD::UiContext& ctx, uint32_t objectId);
    static void onRingingCallChanged(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& call);
    static void onCurrentCallStopRing(TKD::UiContext& ctx);
    static void onActiveCallChanged(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& call);
    static void onActiveCallDeactivated(TKD::UiContext& ctx);
    static void askChatAvatars(TKD::UiContext& ctx, const TKD::TkdCallSessionPtr& call);
    static TKD::TkdCallSessionPtr findCall(TKD::UiContext& ctx, bool ringing);
    void build();
    void drag(QMouseEvent* e);

    // The last mouse event dragged on, to skip its copies that climb to the parents.
    struct Seen {
        QPointer<QWidget> receiver;
        int type = 0;
        QPointF scenePosition;
        quint64 timestamp = 0;
    };

    TKD::UiContext& m_ctx;
    QWidget* m_content = nullptr;
    Seen m_seen;
};

} // namespace Tallik::App
