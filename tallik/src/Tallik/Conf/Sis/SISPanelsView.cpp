#include "Tallik/Conf/Sis/SISPanelsView.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISPanel.h"
#include "Tallik/Conf/Sis/SISPreview.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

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

    m_dc = TKD::TkdDisplayCapture::create(ctx);
    m_dc->addListener(this);
    updateSelectedPanel();
    rebuild();
    m_timer = ctx.scheduler().every(kPreviewMs, [this] {
        if (m_dc->refreshPreview()) onPreviewChanged();
    });
}

SISPanelsView::~SISPanelsView()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_dc->delListener(this);
    m_dc->destroy();
}

void SISPanelsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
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
    rebuild();
    proceed(apps);
}

void SISPanelsView::onPreviewChanged()
{
    if (m_dc->monitors() != m_shownMonitors) return rebuild();
    for (SISPreview* preview : Widgets::childrenOf<SISPreview>(m_content)) preview->repaint();
}

void SISPanelsView::rebuild()
{
    // Every build shows the previews as they are now.
    m_dc->refreshPreview();
    const auto monitors = m_dc->monitors();
    // A monitor that stays keeps its panel (a press on it goes on), whatever came or went beside
    // it; only the panels of monitors gone are dropped, "Choose apps" stays.
    std::vector<QPointer<SISPanel>> panels(monitors.size() + 1);
    if (!m_panels.empty()) panels.back() = m_panels.back();
    for (size_t k = 0; k + 1 < m_panels.size(); ++k) {
        if (!m_panels[k]) continue;
        const auto at = std::find_if(monitors.begin(), monitors.end(),
                                     [&](const TKD::TkdMonitorInfo& m) { return m.index == m_values[k]; });
        if (at != monitors.end() && !panels[size_t(at - monitors.begin())])
            panels[size_t(at - monitors.begin())] = m_panels[k];
        else {
            // Deleted on the next turn: the panel may be the one whose click brought us here.
            m_panels[k]->hide();
            m_panels[k]->deleteLater();
        }
    }
    auto* grid = static_cast<QGridLayout*>(m_content->layout());
    const int rowsBefore = grid->rowCount();
    while (QLayoutItem* item = grid->takeAt(0)) delete item;
    for (int r = 0; r < rowsBefore; ++r) grid->setRowStretch(r, 0);
    bool made = false;
    m_values.clear();
    const int count = int(monitors.size());
    for (size_t k = 0; k < panels.size(); ++k) {
        const bool apps = k == monitors.size();
        const int value = apps ? count : monitors[k].index;
        if (!panels[k]) {
            made = true;
            if (apps) {
                auto* picture = new QLabel;
                picture->setFixedSize(kPreviewWidth, kPreviewHeight);
                picture->setPixmap(Style::AssetStore::of(m_ctx).pixmap("assets/img/choose_apps.png",
                                                                       QSize(kPreviewWidth, kPreviewHeight)));
                panels[k] = panel("Choose apps", picture, false, count, true);
            } else {
                const auto& m = monitors[k];
                auto* preview = new SISPreview(m_ctx, QSize(kPreviewWidth, kPreviewHeight),
                                               QSize(int(m.width), int(m.height)), m.textureId);
                panels[k] = panel("Desktop " + QString::number(m.index + 1), preview, false, m.index, false);
            }
        } else if (!apps) {
            if (auto* preview = Widgets::childOf<SISPreview>(panels[k].data()))
                preview->setMonitor(QSize(int(monitors[k].width), int(monitors[k].height)), monitors[k].textureId);
        }
        panels[k]->setSelected(m_selected == value);
        grid->addWidget(panels[k], int(k) / kColumns, int(k) % kColumns);
        m_values.push_back(value);
    }
    grid->setRowStretch(int(monitors.size()) / kColumns + 1, 1);
    const bool moved = made || monitors.size() + 1 != m_panels.size();
    m_panels = std::move(panels);
    m_shownMonitors = monitors;
    for (SISPreview* preview : Widgets::childrenOf<SISPreview>(m_content)) preview->update();
    if (!moved) return;
    // A layout shows the widgets it takes on the next turn and measures only shown ones: shown
    // now, the frame never fits itself to a page without its panels.
    if (m_content->isVisible())
        for (const auto& p : m_panels) p->show();
    if (parentWidget()) updateGeometry(); // the frame follows
}

void SISPanelsView::clickPanel(int i)
{
    if (i < 0 || i >= int(m_values.size())) return;
    choose(m_values[size_t(i)], size_t(i) + 1 == m_values.size());
}

void SISPanelsView::proceed(bool apps)
{
    if (apps) {
        if (m_actions.chooseApps) m_actions.chooseApps();
        return;
    }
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
