#pragma once
// Tallik::VisualIvr::VisualIvrCallPanel: what the call screen needs of the visual IVR: given the
// call's IVR id, it polls the call's flow every second (TKL::Ivr::VisualIvrPoller) and lays the
// VisualIvr panel over its host while the flow is at a step the panel can show: a white sheet with
// rounded top corners at most 600 wide, centred, as high as the host, its top 16 × the height scale below the host's top
// when expanded; collapsed, only its top 100 × the height scale stay in sight. The header's button
// slides it between the two over 450 ms. While expanded, the host's call controls (given as a
// builder) stand 30 px above the sheet's bottom. GUI thread.
#include "TKL/Ivr/VisualIvrPoller.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class VisualIvr;

class VisualIvrCallPanel : public QObject {
public:
    static constexpr int kMaxWidth = 600;
    static constexpr int kSlideMs = 450;
    static constexpr double kExpandedTop = 16;
    static constexpr double kCollapsedVisible = 100;
    static constexpr double kHeightReserve = 120;
    static constexpr int kControlsGap = 30;
    static constexpr int kCornerRadius = 16;

    VisualIvrCallPanel(TKD::UiContext& ctx, QWidget* host);
    ~VisualIvrCallPanel() override;

    // The call's IVR id ("0" or empty: none) and the title the panel shows (name, then number).
    void setCall(const QString& ivrCallId, const QString& title);
    // The title of the shown sheet (and of the next one), as the host's peer reads now.
    void setTitle(const QString& title);
    // The row that stands over the expanded sheet, built anew on each call and on each show.
    void setControls(std::function<QWidget*()> build);
    // Told when the panel shows, hides or is toggled.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    bool isPolling() const { return m_poller.isPolling(); }
    VisualIvr* panel() const { return m_panel; }
    QWidget* controls() const { return m_controls; }
    bool isShown() const;
    bool isExpanded() const { return m_expanded; }
    bool isSliding() const { return m_slide.isAnimating(); }
    void toggle();
    // Lays the sheet and the control row out over the host again (a row resized in place).
    void place();
    // The sheet's place in the host for the slide's progress (0 expanded, 1 collapsed).
    QRect sheetRect(double collapsed) const;
    // What each poll answer does: a step the panel can show shows it, any other hides the panel.
    void onResponse(const TKL::Ivr::IvrResponse& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSheet();
    void rebuildControls();
    void changed();
    double heightScale() const;

    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_host;
    TKL::Ivr::VisualIvrPoller m_poller;
    QPointer<VisualIvr> m_panel;
    QPointer<QWidget> m_controls;
    std::function<QWidget*()> m_buildControls;
    std::function<void()> m_onChanged;
    QString m_title;
    bool m_expanded = true;
    Widgets::KitAnimation m_slide;
};

} // namespace Tallik::VisualIvr
