#include "Tallik/Conf/Sis/SISAppsView.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISPreview.h"
#include "Tallik/Utils/AppIconWidget.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace Tallik::Conf::Sis {

using namespace Tallik::Widgets;

namespace {

QWidget* noPreview()
{
    QLabel* none = KitLabel::make(SISAppsView::kNoPreview, KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    none->setObjectName("sis.noPreview");
    none->setFixedSize(300, 206);
    none->setAlignment(Qt::AlignCenter);
    return none;
}

constexpr int kItemColumns = 2;

// An application window of the list: its title in a bordered box (accent when selected). The box
// stays while its window does: title and mark change in place, so a press on it goes on.
class ItemBox : public QWidget {
public:
    ItemBox(const QString& title, const QString& appPath, QWidget* icon, bool selected, std::function<void()> onClick)
        : m_appPath(appPath), m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(8, 6, 8, 6);
        h->addWidget(icon);
        placeIcon(icon);
        m_text = KitLabel::make({}, KitFont::regular(14), QColor::fromRgba(KitColors::darkText));
        m_text->setFixedWidth(125);
        h->addWidget(m_text);
        setTitle(title);
        m_selected = !selected;
        setSelected(selected);
    }

    const QString& appPath() const { return m_appPath; }
    // Another application key for the window: its icon, in the old one's place.
    void setIcon(const QString& appPath, QWidget* icon)
    {
        m_appPath = appPath;
        QWidget* old = m_icon;
        delete layout()->replaceWidget(old, icon);
        dropWidget(old);
        placeIcon(icon);
        icon->show();
    }
    void setTitle(const QString& title)
    {
        if (title == m_title) return;
        m_title = title;
        m_text->setText(QFontMetrics(m_text->font()).elidedText(title, Qt::ElideRight, 125));
        m_text->setToolTip(title);
    }
    void setSelected(bool selected)
    {
        if (selected == m_selected) return;
        m_selected = selected;
        setObjectName(selected ? "sis.item.selected" : "sis.item");
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(m_selected ? KitColors::accent : KitColors::idleLine), m_selected ? 2 : 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_onClick) m_onClick();
    }

private:
    void placeIcon(QWidget* icon)
    {
        icon->setObjectName("sis.item.icon");
        icon->setFixedSize(24, 24);
        m_icon = icon;
    }

    QString m_appPath;
    QWidget* m_icon = nullptr;
    QString m_title;
    QLabel* m_text = nullptr;
    bool m_selected = false;
    std::function<void()> m_onClick;
};

} // namespace

SISAppsView::SISAppsView(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_call(std::move(call)), m_close(std::move(close))
{
    setObjectName("sis.apps");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    auto* row = new QHBoxLayout;
    m_left = new QVBoxLayout;
    row->addLayout(m_left);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_scroll = scroll;
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (m_scrollTarget <= 0) return;
        const int target = m_scrollTarget;
        if (max >= target) m_scrollTarget = 0;
        bar->setValue(std::min(target, max));
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this](int) { m_scrollTarget = 0; });
    auto* list = new QWidget;
    m_right = new QVBoxLayout(list);
    // White inside the frame whatever the window's palette.
    QPalette white = list->palette();
    white.setColor(QPalette::Window, Qt::white);
    list->setPalette(white);
    list->setAutoFillBackground(true);
    scroll->viewport()->setPalette(white);
    scroll->setWidget(list);
    row->addWidget(scroll, 1);
    v->addLayout(row, 1);
    // The thin divider over the Share button, in the kit's line grey.
    auto* line = new QFrame;
    line->setObjectName("sis.apps.line");
    line->setFixedHeight(1);
    line->setStyleSheet(QString("background: %1;").arg(QColor::fromRgba(KitColors::lineGrey).name()));
    v->addWidget(line);
    m_bottom = new QVBoxLayout;
    v->addLayout(m_bottom);

    m_icons = std::make_unique<Utils::AppIconsCache>(ctx);
    m_dc = TKD::TkdDisplayCapture::create(ctx, true);
    m_dc->addListener(this);
    m_dc->refreshPreview();
    rebuild();
    m_previewTimer = ctx.scheduler().every(kPreviewMs, [this] {
        if (!m_dc->refreshPreview()) return;
        // A new picture changes none of the lists: the preview is painted again in place, now.
        if (m_preview) m_preview->repaint();
        rebuild(true);
    });
    m_itemsTimer = ctx.scheduler().every(kItemsMs, [this] { requestAll(); });
}

SISAppsView::~SISAppsView()
{
    if (m_previewTimer) m_ctx.scheduler().cancel(m_previewTimer);
    if (m_itemsTimer) m_ctx.scheduler().cancel(m_itemsTimer);
    m_icons->dispose();
    m_dc->delListener(this);
    m_dc->destroy();
}

void SISAppsView::requestAll()
{
    const uint32_t n = m_dc->monitorsCount();
    for (uint32_t m = 0; m < n; ++m) m_dc->requestSharedItems(m, false);
}

bool SISAppsView::isPartial(int monitor) const
{
    if (monitor != m_selected) return false;
    for (const auto& item : m_dc->sharedItemsList(monitor))
        if (!item.selected) return true;
    return false;
}

void SISAppsView::clickDesktop(int k)
{
    if (k != m_selected || isPartial(k)) {
        m_dc->selectAllitemsOnMonitor(k);
        m_dc->requestSharedItems(uint32_t(k), true);
    } else {
        m_dc->selectMonitor(-1);
    }
    rebuild();
}

void SISAppsView::clickItem(int monitor, uint32_t itemId)
{
    if (monitor == m_selected)
        m_dc->toggleItem(itemId);
    else
        m_dc->selectSingleItem(itemId);
    m_dc->requestSharedItems(uint32_t(monitor), true);
    rebuild();
}

void SISAppsView::share()
{
    const int selected = m_dc->selectedMonitor();
    if (selected < 0 || selected >= int(m_dc->monitorsCount())) return;
    // A call without a bridge logs its own refusal.
    if (m_call) m_call->startScreenSharing(*m_dc);
    if (m_close) m_close();
}

void SISAppsView::onDCSharedItemsChanged()
{
    rebuild(true);
}

void SISAppsView::onDCMonitorsChanged()
{
    requestAll();
    rebuild(true);
}

SISAppsView::Shown SISAppsView::shown() const
{
    Shown out;
    out.monitors = m_dc->monitors(false);
    for (const auto& m : out.monitors) {
        out.items.push_back(m_dc->sharedItemsList(m.index));
        out.partial.push_back(isPartial(m.index));
    }
    out.selected = m_dc->selectedMonitor();
    out.newWindows = m_dc->isSelectNewWindows();
    return out;
}

void SISAppsView::rebuild(bool whenChanged)
{
    m_dc->refreshPreview();
    Shown now = shown();
    if (whenChanged && m_shown && *m_shown == now) return;
    m_shown = std::move(now);
    const Shown& shown = *m_shown;
    const auto& monitors = shown.monitors;
    m_selected = shown.selected;
    const TKD::TkdMonitorInfo* selected = nullptr;
    for (const auto& m : monitors)
        if (m.index == m_selected) selected = &m;

    // The left column, the list and the Share button are each brought up to date only when what
    // they show changed: a changed list leaves a press on "Share" or on "Autoshare new items"
    // going, and so does another selected monitor, which changes only the picture.
    const TKD::TkdMonitorInfo none{};
    const LeftShows left{!monitors.empty(), selected != nullptr, selected ? *selected : none};
    if (!m_leftShows || *m_leftShows != left) {
        m_leftShows = left;
        if (monitors.empty()) {
            // The left column stands only while there is a monitor.
            clearLayout(m_left);
            m_picture = nullptr;
            m_preview = nullptr;
            m_autoshareRow = nullptr;
            m_autoshare = nullptr;
            m_left->addStretch(1);
        } else {
            // The picture follows the selected monitor; "Autoshare new items" stays with its press.
            auto* preview = dynamic_cast<SISPreview*>(m_picture);
            QWidget* picture = nullptr; // made anew: the other kind of picture
            if (selected) {
                const QSize size(int(selected->width), int(selected->height));
                if (preview) {
                    preview->setMonitor(size, selected->textureId);
                } else {
                    preview = new SISPreview(m_ctx, QSize(300, 206), size, selected->textureId);
                    preview->setObjectName("sis.preview");
                    picture = preview;
                }
            } else if (!m_picture || preview) {
                picture = noPreview();
                preview = nullptr;
            }
            m_preview = preview;
            if (!m_autoshareRow) {
                clearLayout(m_left);
                m_picture = picture;
                m_left->addWidget(m_picture);
                m_autoshareRow = CheckBox::withRightLabel(
                    m_ctx, Qt::AlignLeft, shown.newWindows,
                    [this](bool on) {
                        m_dc->setSelectNewWindows(on);
                        rebuild();
                    },
                    "Autoshare new items");
                m_autoshareRow->setObjectName("sis.autoshare");
                m_autoshare = Widgets::childOf<CheckBox>(m_autoshareRow, "box");
                m_left->addWidget(m_autoshareRow);
                m_left->addStretch(1);
            } else if (picture) {
                replaceInLayout(m_left, m_picture, picture);
            }
        }
    }
    if (m_autoshare) m_autoshare->setValue(shown.newWindows);

    const RightShows right{shown.monitors, shown.items, shown.partial, shown.selected};
    // The user's own step brings the list up to date too: a check box the model refused shows the
    // state. The rows stay while their monitors do; only a changed set of monitors makes them anew.
    if (!whenChanged || !m_rightShows || *m_rightShows != right) {
        m_rightShows = right;
        std::vector<int> indices;
        for (const auto& m : monitors) indices.push_back(m.index);
        std::vector<int> shownIndices;
        for (const MonitorRow& r : m_rows) shownIndices.push_back(r.index);
        if (indices != shownIndices || std::any_of(m_rows.begin(), m_rows.end(), [](const MonitorRow& r) {
                return !r.box;
            }))
            buildList(shown);
        else
            updateList(shown);
    }

    const bool enabled = m_selected >= 0;
    if (m_bottom->count() == 0 || m_shareEnabled != enabled) {
        m_shareEnabled = enabled;
        clearLayout(m_bottom);
        std::function<void()> onShare;
        if (enabled) onShare = [this] { share(); };
        QWidget* shareButton = Button::solidWithText(onShare, "Share");
        shareButton->setObjectName("sis.share");
        m_bottom->addWidget(shareButton, 0, Qt::AlignRight);
    }
}

void SISAppsView::buildList(const Shown& shown)
{
    // Rows made anew are laid out on the next turn: the list keeps where the user had scrolled it.
    if (const int offset = m_scroll->verticalScrollBar()->value(); offset > 0) m_scrollTarget = offset;
    // The rows of monitors still there stay, with a press on one of their boxes.
    std::vector<MonitorRow> old = std::move(m_rows);
    m_rows.clear();
    std::map<int, MonitorRow> made;
    std::vector<Widgets::KeptRows<int>::Wanted> wanted;
    for (const auto& m : shown.monitors) {
        const int k = m.index;
        wanted.push_back({k, [this, k, &made] {
                              made[k] = monitorRow(k);
                              return made[k].section.data();
                          }});
    }
    m_sections.placeOverStretch(m_right, std::move(wanted));
    for (size_t at = 0; at < shown.monitors.size(); ++at) {
        const int k = shown.monitors[at].index;
        if (auto m = made.find(k); m != made.end()) {
            m_rows.push_back(std::move(m->second));
        } else {
            auto kept = std::find_if(old.begin(), old.end(), [k](const MonitorRow& r) { return r.index == k; });
            m_rows.push_back(std::move(*kept));
            if (m_rows.back().box) m_rows.back().box->setValue(k == m_selected);
        }
        placeItems(m_rows.back(), shown.items[at], shown.partial[at]);
    }
    showNewParts();
}

SISAppsView::MonitorRow SISAppsView::monitorRow(int k)
{
    auto* section = new QWidget;
    section->setObjectName("sis.monitor");
    auto* v = new QVBoxLayout(section);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(m_right->spacing());
    QWidget* desktop = CheckBox::withRightLabel(
        m_ctx, Qt::AlignLeft, k == m_selected, [this, k](bool) { clickDesktop(k); },
        "Desktop " + QString::number(k + 1) + " - Select all apps");
    desktop->setObjectName("sis.desktop");
    v->addWidget(desktop);
    // The windows wrap left to right from the top-left, kItemColumns to a line.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    grid->setColumnStretch(kItemColumns, 1);
    v->addLayout(grid);
    MonitorRow row;
    row.index = k;
    row.section = section;
    row.box = Widgets::childOf<CheckBox>(desktop, "box", Qt::FindDirectChildrenOnly);
    row.grid = grid;
    return row;
}

void SISAppsView::updateList(const Shown& shown)
{
    for (size_t at = 0; at < shown.monitors.size(); ++at) {
        MonitorRow& row = m_rows[at];
        row.box->setValue(row.index == m_selected);
        placeItems(row, shown.items[at], shown.partial[at]);
    }
    showNewParts();
}

void SISAppsView::placeItems(MonitorRow& row, const std::vector<TKD::TkdSharedItemInfo>& items, bool partial)
{
    const int k = row.index;
    // A partial selection draws the check box, not its label, half-transparent.
    if (row.box) row.box->setOpacity(partial ? 0.5 : 1.0);
    std::map<uint32_t, QPointer<QWidget>> kept;
    for (const ItemRow& i : row.items)
        if (i.box) kept[i.id] = i.box;
    std::vector<ItemRow> next;
    bool sameOrder = items.size() == row.items.size();
    for (size_t at = 0; at < items.size(); ++at) {
        const TKD::TkdSharedItemInfo& item = items[at];
        const uint32_t id = item.itemId;
        const bool selected = item.selected && k == m_selected;
        ItemBox* box = nullptr;
        auto found = kept.find(id);
        if (found != kept.end()) {
            box = static_cast<ItemBox*>(found->second.data());
            kept.erase(found);
            if (box->appPath() != item.appPath) box->setIcon(item.appPath, m_icons->getIcon(item.appPath)->createWidget());
            box->setTitle(item.title);
            box->setSelected(selected);
        } else {
            QWidget* icon = m_icons->getIcon(item.appPath)->createWidget();
            box = new ItemBox(item.title, item.appPath, icon, selected, [this, k, id] { clickItem(k, id); });
        }
        sameOrder = sameOrder && row.items[at].box.data() == box;
        next.push_back({id, box});
    }
    // Windows that went: off the screen now, deleted on the next turn (a click may be on the stack).
    for (auto& [id, gone] : kept) {
        QWidget* w = gone.data();
        if (w) dropWidget(w);
    }
    if (!sameOrder) {
        while (QLayoutItem* li = row.grid->takeAt(0)) delete li;
        int i = 0;
        for (const ItemRow& r : next) {
            row.grid->addWidget(r.box, i / kItemColumns, i % kItemColumns, Qt::AlignLeft | Qt::AlignTop);
            ++i;
        }
    }
    row.items = std::move(next);
}

void SISAppsView::showNewParts()
{
    // A layout shows the widgets it takes on the next turn and measures only shown ones: shown
    // now, the list has its new height when the scroll area fits its bar to it.
    QWidget* list = m_scroll->widget();
    if (!list->isVisible()) return;
    for (QWidget* w : list->findChildren<QWidget*>())
        if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    m_right->activate();
    QCoreApplication::postEvent(m_scroll, new QEvent(QEvent::LayoutRequest));
}

} // namespace Tallik::Conf::Sis
