#pragma once
// Tallik::Calls::CallBarWidget: wraps the page of a main-window tab and, while the user session
// has an active call and showActiveCall is set, puts the active call's bar above it: a green bar
// with the microphone (crossed out while self-muted) at the left, the call's name in the middle
// (a tap shows the Phone tab) and the hang-up icon at the right. It follows the user session's
// active-call changes. GUI thread only.
#include "TKD/TkdUserSession.h"

#include <QPointer>
#include <QWidget>

namespace TKD {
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

    QWidget* child() const { return m_child; }
    QWidget* activeBar() const { return m_bar; }
    void checkCalls();

    void onActiveCallChanged() override { checkCalls(); }
    void onCallChanged(const TKD::TkdCallSessionPtr&) override { checkCalls(); }

private:
    TKD::UiContext& m_ctx;
    QWidget* m_child;
    bool m_showActiveCall;
    QPointer<QWidget> m_bar;
};

} // namespace Tallik::Calls
