/*
 * Lays out the monitor panels and the "Choose apps" panel in a scrolling grid and turns a click
 * into a share. After the constructor's first build, rebuild runs on the capture's listener calls,
 * on a timer tick that finds the monitors changed, and on a choice; a tick with the same monitors
 * only repaints. m_values and m_panels run in parallel with "Choose apps" last, and m_selected is
 * compared with m_values to mark a panel. A click goes through choose to proceed, which shares a
 * monitor or opens the applications page.
 */
#include "Tallik/Conf/Sis/SISPanelsView.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISPanel.h"
#include "Tallik/Conf/Sis/SISPreview.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Conf::Sis {

using namespace Tallik::Widgets;

namespace {
constexpr int kColumns = 3;
}

SISPanelsView::SISPanelsView(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, Actions actions,
                             QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_call(std::move(call)), m_actions(std::move(actions))
{
    setObjectName("sis.panels");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_content = new QWidget;
    new QGridLayout(m_content);
    // White inside the frame whatever the window's palette.
    QPalette white = m_content->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(white);
    m_content->setAutoFillBackground(true);
    scroll->viewport()->setPalette(white);
    scroll->setWidget(m_content);
    v->addWidget(scroll, 1);
    // The small close button stands over the top-right corner.
    m_close = Button::roundClose(
        ctx,
        [this] {
            if (m_actions.close) m_actions.close();
        },
        this);
    m_close->setObjectName("sis.close");
    m_close->raise();

    // The capture comes after m_content and its grid exist, because its listener calls end in
    // rebuild, which fills them.
    m_dc = TKD::TkdDisplayCapture::create(ctx);
    m_dc->addListener(this);
    // A share already running is looked up first, so that the first build marks its panel.
    updateSelectedPanel();
    rebuild();
    m_timer = ctx.scheduler().every(kPreviewMs, [this] {
        if (m_dc->refreshPreview()) onPreviewChanged();
    });
}

SISPanelsView::~SISPanelsView()
{
    // The timer's callback captures this and reads m_dc, so it is cancelled first. The listener
    // goes before destroy, so that the capture has no way to call a view that is half gone.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_dc->delListener(this);
    m_dc->destroy();
}

void SISPanelsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button is in no layout, so each resize has to put it back 4 pixels from the top and
    // right edges.
    m_close->move(width() - m_close->width() - 4, 4);
}

QSize SISPanelsView::sizeHint() const
{
    return m_content->sizeHint().grownBy(layout()->contentsMargins());
}

QStringList SISPanelsView::labels() const
{
    QStringList out;
    for (const auto& m : m_dc->monitors()) out << "Desktop " + QString::number(m.index + 1);
    out << "Choose apps";
    return out;
}

SISPanel* SISPanelsView::panel(const QString& label, QWidget* picture, bool selected, int value, bool apps)
{
    return new SISPanel(picture, label, selected, [this, value, apps] { choose(value, apps); });
}

void SISPanelsView::choose(int value, bool apps)
{
    // What the panel meant when it was drawn: the native monitors may have changed since (their
    // event still on its way), and "Choose apps" drawn over fewer monitors must not share one.
    m_selected = apps ? int(m_dc->monitorsCount()) : value;
    // The marks are redrawn before acting. proceed stays last, because its close callback removes
    // the frame that this view belongs to.
    rebuild();
    proceed(apps);
}

void SISPanelsView::onPreviewChanged()
{
    // Any difference goes to rebuild, which tells a new texture or size from a changed set of
    // monitors.
    if (m_dc->monitors() != m_shownMonitors) return rebuild();
    for (SISPreview* preview : Widgets::childrenOf<SISPreview>(m_content)) preview->repaint();
}

void SISPanelsView::rebuild()
{
    // Every build shows the previews as they are now.
    m_dc->refreshPreview();
    const auto monitors = m_dc->monitors();
    // The same monitors in the same order (a preview texture that registered, another size) keep
    // their panels: only the previews change.
    const auto indices = [](const std::vector<TKD::TkdMonitorInfo>& list) {
        std::vector<int32_t> out;
        for (const auto& m : list) out.push_back(m.index);
        return out;
    };
    // Panels are reused only if there was an earlier build, the indices match in order and no
    // panel has been deleted meanwhile (a null QPointer). Indices 0, 1 that become 1, 0 are built
    // anew.
    const bool same = !m_panels.empty() && indices(monitors) == indices(m_shownMonitors) &&
                      std::all_of(m_panels.begin(), m_panels.end(), [](const auto& p) { return !p.isNull(); });
    if (same) {
        for (size_t k = 0; k < m_panels.size(); ++k) m_panels[k]->setSelected(m_selected == m_values[k]);
        // Panel k shows monitor k; the loop ends before the last panel, "Choose apps", which has
        // no SISPreview.
        for (size_t k = 0; k < monitors.size(); ++k)
            if (auto* preview = Widgets::childOf<SISPreview>(m_panels[k].data()))
                preview->setMonitor(QSize(int(monitors[k].width), int(monitors[k].height)), monitors[k].textureId);
        for (SISPreview* preview : Widgets::childrenOf<SISPreview>(m_content)) preview->update();
        // Stored here too, or every later preview change would find the same difference and come
        // back to rebuild.
        m_shownMonitors = monitors;
        return;
    }
    auto* grid = static_cast<QGridLayout*>(m_content->layout());
    clearLayout(grid);
    m_values.clear();
    m_panels.clear();
    m_shownMonitors = monitors;
    int i = 0;
    for (const auto& m : monitors) {
        auto* preview = new SISPreview(m_ctx, QSize(kPreviewWidth, kPreviewHeight), QSize(int(m.width), int(m.height)),
                                       m.textureId);
        SISPanel* p = panel("Desktop " + QString::number(m.index + 1), preview, m_selected == m.index, m.index, false);
        // Panels fill the grid row by row: with three columns, position 4 lands in row 1, column
        // 1.
        grid->addWidget(p, i / kColumns, i % kColumns);
        m_values.push_back(m.index);
        m_panels.emplace_back(p);
        ++i;
    }
    auto* apps = new QLabel;
    apps->setFixedSize(kPreviewWidth, kPreviewHeight);
    apps->setPixmap(Style::AssetStore::of(m_ctx).pixmap("assets/img/choose_apps.png",
                                                        QSize(kPreviewWidth, kPreviewHeight)));
    // The count serves as the value of "Choose apps": with monitors 0 and 1 it is 2, one past the
    // last index.
    const int count = int(monitors.size());
    SISPanel* choose = panel("Choose apps", apps, m_selected == count, count, true);
    grid->addWidget(choose, i / kColumns, i % kColumns);
    m_values.push_back(count);
    m_panels.emplace_back(choose);
    // The row below the last panel takes the spare height, so the panels stay together at the top.
    grid->setRowStretch(i / kColumns + 1, 1);
    // A layout shows the widgets it takes on the next turn and measures only shown ones: shown
    // now, the frame never fits itself to a page without its panels.
    if (m_content->isVisible())
        for (int k = 0; k < grid->count(); ++k)
            if (QWidget* w = grid->itemAt(k)->widget()) w->show();
    if (parentWidget()) updateGeometry(); // the frame follows
}

void SISPanelsView::clickPanel(int i)
{
    // Positions outside the panels are ignored; the last position is "Choose apps", whatever its
    // value.
    if (i < 0 || i >= int(m_values.size())) return;
    choose(m_values[size_t(i)], size_t(i) + 1 == m_values.size());
}

void SISPanelsView::proceed(bool apps)
{
    if (apps) {
        if (m_actions.chooseApps) m_actions.chooseApps();
        return;
    }
    // The count is read again here, since the monitor may have gone after its panel was drawn. An
    // index now out of range neither shares nor closes, and the page stays open for another
    // choice.
    if (m_selected >= 0 && m_selected < int(m_dc->monitorsCount())) {
        m_dc->selectMonitor(m_selected);
        // A call without a bridge logs its own refusal.
        if (m_call) m_call->startScreenSharing(*m_dc);
        if (m_actions.close) m_actions.close();
    }
}

void SISPanelsView::updateSelectedPanel()
{
    const bool sharing = m_call && (m_call->sessionFlags() & TKD::TkdCallSessionImpl::kSharingScreen);
    // Only an unset selection is filled in, so a choice made by click is never overridden by the
    // call's state. A sharing call with no selected monitor is taken to share apps: with two
    // monitors m_selected becomes 2, the value of "Choose apps". With no monitors yet it stays -1
    // and the next listener call tries again.
    if (!sharing || m_selected != -1) return;
    const int selected = m_dc->selectedMonitor();
    if (selected >= 0)
        m_selected = selected;
    else if (m_dc->monitorsCount() > 0)
        m_selected = int(m_dc->monitorsCount());
}

void SISPanelsView::onDCInfoChanged()
{
    updateSelectedPanel();
    rebuild();
}

void SISPanelsView::onDCMonitorsChanged()
{
    updateSelectedPanel();
    rebuild();
}

} // namespace Tallik::Conf::Sis
