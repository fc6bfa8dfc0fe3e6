#pragma once
// Tallik::VisualIvr::VisualIvrCallPanel: what the call screen needs of the visual IVR: given the
// call's IVR id, it polls the call's flow every second (TKL::Ivr::VisualIvrPoller) and lays the
// VisualIvr panel over the lower part of its host while the flow is at a step the panel can
// show; the header's button collapses it to its header. GUI thread.
#include "TKL/Ivr/VisualIvrPoller.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class VisualIvr;

class VisualIvrCallPanel : public QObject {
public:
    static constexpr int kCollapsedHeight = 56;

    VisualIvrCallPanel(TKD::UiContext& ctx, QWidget* host);
    ~VisualIvrCallPanel() override;

    // The call's IVR id ("0" or empty: none) and the title the panel shows (name, then number).
    void setCall(const QString& ivrCallId, const QString& title);
    bool isPolling() const { return m_poller.isPolling(); }
    VisualIvr* panel() const { return m_panel; }
    bool isShown() const;
    bool isExpanded() const { return m_expanded; }
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onResponse(const TKL::Ivr::IvrResponse& response);
    void place();

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_host;
    TKL::Ivr::VisualIvrPoller m_poller;
    QPointer<VisualIvr> m_panel;
    QString m_title;
    bool m_expanded = true;
};

} // namespace Tallik::VisualIvr
