#pragma once
// Tallik::Settings::UpdateSettings: the Updates section: the logo, "Tallik version <running>", and
// "No updates available" or the new version with "Update" (the download's progress ring once it
// runs). Asks the update service to check when created; after "Update" it polls every 50 ms and
// rebuilds when the progress or the updating flag changed.
#include "TKD/TkdListener.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

class QLabel;
class QVBoxLayout;

namespace Tallik::Widgets {
class Spinner;
}

namespace Tallik::Settings {

class UpdateSettings : public QWidget {
public:
    static constexpr int kPollMs = 50;
    static constexpr int kGapBelowDivider = 32;
    static constexpr int kRingSize = 36;
    static constexpr int kBoxRadius = 8;
    explicit UpdateSettings(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~UpdateSettings() override;
    // A version newer than the running one is known.
    static bool isUpdateKnown(TKD::UiContext& ctx);
    // The light blue box "New version is available", "Version <version>", trailing (may be null) at
    // the right.
    static QWidget* newVersionBox(TKD::UiContext& ctx, const QString& version, QWidget* trailing);
    // The download's ring, kRingSize across, at percent of a turn.
    static Widgets::Spinner* progressRing(TKD::UiContext& ctx, int32_t percent);
    // A rounded accent button with white semibold text, named "groupPrimary.<text>".
    static QWidget* updateButton(const QString& text, QSize size, int radius, std::function<void()> onTap);
    // Brings the section up to date in place.
    void rebuild();
    void startUpdate();
    // In holder (a widget with a layout): idle() while percent is below 0, else the ring named
    // ringName at percent. The shown content stays while its kind does; the ring takes the new value.
    static void showProgress(TKD::UiContext& ctx, QWidget* holder, int32_t percent, const QString& ringName,
                             const std::function<QWidget*()>& idle);

private:
    enum class Tail { unset, nothing, newVersion, noUpdates };
    void build();

    TKD::UiContext& m_ctx;
    TKD::TkdListenerPtr m_listener;
    int m_progress = -1;
    bool m_updating = false;
    bool m_stable = false;
    uint64_t m_timer = 0;
    QLabel* m_version = nullptr;
    QVBoxLayout* m_tail = nullptr;
    QPointer<QWidget> m_trailing;
    Tail m_tailShown = Tail::unset;
};

} // namespace Tallik::Settings
