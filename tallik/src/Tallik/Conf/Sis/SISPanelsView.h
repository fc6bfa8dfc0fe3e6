#pragma once
// Tallik::Conf::Sis::SISPanelsView: the first page of the share selection: one panel per monitor,
// left to right, labelled "Desktop " + its native number, and "Choose apps". A monitor's panel
// starts sharing that monitor and closes; "Choose apps" opens the applications page. While the
// call shares its screen the panel of what it shares is marked. Asks every 100 ms whether a
// preview changed and redraws only then.
#include "TKD/Scheduler.h"
#include "TKD/TkdDisplayCapture.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class TkdCallSessionImpl;
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISPanel;

class SISPanelsView : public QWidget, public TKD::TkdDisplayCaptureListenerMixin {
public:
    static constexpr int kPreviewMs = 100;
    static constexpr int kPreviewWidth = 144;
    static constexpr int kPreviewHeight = 81;

    struct Actions {
        std::function<void()> close;      // removes the frame
        std::function<void()> chooseApps; // pushes the applications page
    };

    SISPanelsView(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, Actions actions,
                  QWidget* parent = nullptr);
    ~SISPanelsView() override;

    // The panels' labels in their order.
    QStringList labels() const;
    int selectedPanel() const { return m_selected; }
    // A click on the panel at position i of labels().
    void clickPanel(int i);
    const std::shared_ptr<TKD::TkdDisplayCapture>& capture() const { return m_dc; }

    void onDCInfoChanged() override;
    void onDCMonitorsChanged() override;
    // The panels' size as they are now (a scroll area keeps the first one it read).
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Draws the panels again: the same monitors keep their panels, whose marks follow the
    // selection and whose previews a new texture or size in place (a press on one of them goes
    // on); a monitor that comes or goes builds them anew.
    void rebuild();
    // A new picture: the previews are painted again in place while the panels stay as they are
    // (a press on one of them with them); the monitors changed, rebuild decides.
    void onPreviewChanged();
    void updateSelectedPanel();
    // A panel taken: a monitor's (value its index) or "Choose apps".
    void choose(int value, bool apps);
    void proceed(bool apps);
    SISPanel* panel(const QString& label, QWidget* picture, bool selected, int value, bool apps);

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    Actions m_actions;
    std::shared_ptr<TKD::TkdDisplayCapture> m_dc;
    TKD::Scheduler::Id m_timer = 0;
    int m_selected = -1;
    std::vector<int> m_values; // each panel's value: a monitor index, or the count for "Choose apps"
    std::vector<QPointer<SISPanel>> m_panels; // in the order of m_values
    // What the panels show: the monitors (sorted) and the selected panel at the last build.
    std::vector<TKD::TkdMonitorInfo> m_shownMonitors;
    QWidget* m_content = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Conf::Sis
