#pragma once
// Tallik::Conf::Sis::SISAppsView: the share selection's applications page: the selected
// monitor's preview, "Autoshare new items", and per monitor (native order) its "Select all apps"
// row and its application windows. Choosing a window on another monitor moves the selection
// there (that window alone); the bridge makes a monitor the selected one only while one of its
// windows is selected, so "Share" is enabled only then. Asks for every monitor's windows each
// second and whether a preview changed every 100 ms. Each window shows its application's icon
// (the native loader's picture, kept per application until the view goes). The preview column, the
// list and "Share" are each made again only when what they show changed, so an answer that changes
// the windows leaves a press on "Share" or "Autoshare new items" going (another selected monitor
// changes only the picture above "Autoshare new items"); the list keeps the rows of
// its monitors still there and the boxes of windows still there, so a press on one of them goes on
// too.
#include "TKD/Scheduler.h"
#include "TKD/TkdDisplayCapture.h"
#include "Tallik/Utils/AppIconsCache.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGridLayout;
class QScrollArea;

namespace Tallik::Widgets {
class CheckBox;
}
class QVBoxLayout;

namespace TKD {
class TkdCallSessionImpl;
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISAppsView : public QWidget, public TKD::TkdDisplayCaptureListenerMixin {
public:
    static constexpr int kPreviewMs = 100;
    static constexpr int kItemsMs = 1000;
    static constexpr const char* kNoPreview = "Selected apps will be previewed here";

    SISAppsView(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, std::function<void()> close,
                QWidget* parent = nullptr);
    ~SISAppsView() override;

    // "Desktop k - Select all apps" of monitor position k (0-based, native order).
    void clickDesktop(int monitor);
    void clickItem(int monitor, uint32_t itemId);
    void share();
    bool isShareEnabled() const { return m_selected >= 0; }
    // Whether monitor is selected with at least one of its windows left out.
    bool isPartial(int monitor) const;
    int selectedMonitor() const { return m_selected; }
    const std::shared_ptr<TKD::TkdDisplayCapture>& capture() const { return m_dc; }

    void onDCSharedItemsChanged() override;
    void onDCMonitorsChanged() override;

private:
    void requestAll();
    // whenChanged: only when what the page shows changed (the service's answers); a user's own
    // step always rebuilds, so a refused change shows the state as it is.
    void rebuild(bool whenChanged = false);

    // What the page shows: an answer that changes none of it leaves the widgets as they are, so a
    // click under way is not lost to a rebuild.
    struct Shown {
        std::vector<TKD::TkdMonitorInfo> monitors;
        std::vector<std::vector<TKD::TkdSharedItemInfo>> items;
        std::vector<bool> partial;
        int selected = -1;
        bool newWindows = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;
    // One monitor's rows of the list: its "Select all apps" box and its windows' boxes, by id.
    struct ItemRow {
        uint32_t id = 0;
        QPointer<QWidget> box;
    };
    struct MonitorRow {
        int index = -1;
        QPointer<QWidget> section; // the box and the windows' grid
        QPointer<Widgets::CheckBox> box;
        QGridLayout* grid = nullptr;
        std::vector<ItemRow> items;
    };
    // The list for another set of monitors (the rows of those still there kept), or brought up to
    // date in place.
    void buildList(const Shown& shown);
    MonitorRow monitorRow(int k);
    void updateList(const Shown& shown);
    // Keeps the boxes of windows still there (title and mark set in place), adds the new ones and
    // drops those gone, in the answer's order.
    void placeItems(MonitorRow& row, const std::vector<TKD::TkdSharedItemInfo>& items, bool partial);
    void showNewParts();
    // What the left column and the list were last made for.
    struct LeftShows {
        bool any = false;
        bool hasSelected = false;
        TKD::TkdMonitorInfo selected;
        bool operator==(const LeftShows&) const = default;
    };
    struct RightShows {
        std::vector<TKD::TkdMonitorInfo> monitors;
        std::vector<std::vector<TKD::TkdSharedItemInfo>> items;
        std::vector<bool> partial;
        int selected = -1;
        bool operator==(const RightShows&) const = default;
    };

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    std::function<void()> m_close;
    std::shared_ptr<TKD::TkdDisplayCapture> m_dc;
    // The windows' application icons, by the item's application key.
    std::unique_ptr<Utils::AppIconsCache> m_icons;
    TKD::Scheduler::Id m_previewTimer = 0;
    TKD::Scheduler::Id m_itemsTimer = 0;
    int m_selected = -1;
    std::optional<Shown> m_shown;
    // The selected monitor's preview, repainted when the native side has a new picture.
    QPointer<QWidget> m_preview;
    // The left column's picture (the preview, or the text that none is selected) and the
    // "Autoshare new items" row under it, while there is a monitor.
    QWidget* m_picture = nullptr;
    QWidget* m_autoshareRow = nullptr;
    QScrollArea* m_scroll = nullptr;
    // Where the list stood before a rebuild: restored once the new list reaches that far (or the
    // user scrolls first).
    int m_scrollTarget = 0;
    QVBoxLayout* m_left = nullptr;
    QVBoxLayout* m_right = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    std::optional<LeftShows> m_leftShows;
    std::optional<RightShows> m_rightShows;
    std::vector<MonitorRow> m_rows;
    Widgets::KeptRows<int> m_sections; // of m_rows, by monitor index
    bool m_shareEnabled = false;
    QPointer<Widgets::CheckBox> m_autoshare;
};

} // namespace Tallik::Conf::Sis
