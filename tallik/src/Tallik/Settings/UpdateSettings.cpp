/*
 * Builds the Updates section and the parts it shares with the update dialog: the version box, the
 * button, the ring and the swap between the last two. build lays out the fixed parts once; rebuild
 * copies the service's state into the members and changes only what differs. It runs from the
 * service's listener and, after startUpdate, when a timer finds that the service no longer matches
 * those copies. The shared functions are static and work only on what they are passed.
 */
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "TKD/TkdUpdateService.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Progress/Spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;
using TKD::TkdUpdateService;

bool UpdateSettings::isUpdateKnown(TKD::UiContext& ctx)
{
    return TkdUpdateService::instance(ctx).isHaveUpdateUp();
}

Widgets::Spinner* UpdateSettings::progressRing(TKD::UiContext& ctx, int32_t percent)
{
    auto* ring = new Widgets::Spinner(ctx, kRingSize, 3, QColor::fromRgba(KitColors::accent));
    // The ring takes a fraction: 45 becomes 0.45. Dividing by the integer 100 would give 0 for
    // everything from 0 to 99.
    ring->setValue(percent / 100.0);
    return ring;
}

QWidget* UpdateSettings::newVersionBox(TKD::UiContext& ctx, const QString& version, QWidget* trailing)
{
    auto* content = new QWidget;
    auto* bl = new QHBoxLayout(content);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new AssetIcon(ctx, "assets/img/passed.svg", {32, 32}));
    auto* texts = new QVBoxLayout;
    texts->addWidget(KitLabel::make("New version is available", KitFont::semibold(15),
                                    QColor::fromRgba(KitColors::darkText)));
    auto* versionText = KitLabel::make("Version " + version, KitFont::regular(13), QColor::fromRgba(KitColors::grey));
    // Both this section's rebuild and the dialog's find the label by this name, to change the
    // version without making the box again.
    versionText->setObjectName("updateNewVersionText");
    texts->addWidget(versionText);
    bl->addLayout(texts, 1);
    if (trailing) bl->addWidget(trailing);
    // Light blue, its corners rounded.
    auto* box = new RoundBox(content, QMargins(16, 12, 16, 12), kBoxRadius, QColor::fromRgba(KitColors::lightAccent),
                             std::nullopt);
    box->setObjectName("updateNewVersion");
    return box;
}

UpdateSettings::UpdateSettings(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("updateSettings");
    auto& us = TkdUpdateService::instance(ctx);
    QPointer<UpdateSettings> self(this);
    m_listener = us.addListener([self] {
        if (self) self->rebuild();
    });
    us.checkUpdates();
    // rebuild writes to m_version and fills m_tail, which build makes.
    build();
    rebuild();
}

UpdateSettings::~UpdateSettings()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    if (auto* us = m_ctx.findSingle<TkdUpdateService>()) us->removeListener(m_listener);
}

void UpdateSettings::startUpdate()
{
    auto& us = TkdUpdateService::instance(m_ctx);
    us.startUpdate();
    // A repeated call reaches the service again but adds no timer, since m_timer can hold only one
    // id for the destructor to cancel.
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kPollMs, [this] {
        auto& s = TkdUpdateService::instance(m_ctx);
        // The members hold what the last rebuild read. If that was 41 and the service still says
        // 41, nothing happens; at 42 rebuild runs and stores 42.
        if (s.isUpdating() != m_updating || s.updateProgress() != m_progress) rebuild();
    });
}

void UpdateSettings::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The spacer under the divider subtracts this value, 32 - 12 = 20, so the gap there stays the
    // same if the spacing changes.
    column->setSpacing(12);

    auto* logoContent = new QWidget;
    auto* ll = new QHBoxLayout(logoContent);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(6);
    ll->addStretch();
    ll->addWidget(new AssetIcon(m_ctx, "assets/img/tallik_logo.svg", {28, 28}));
    ll->addWidget(new AssetIcon(m_ctx, "assets/img/tallik_text.svg", {90, 24}));
    ll->addStretch();
    // The 200 x 42 rounded box in the accent colour.
    auto* logo = new RoundBox(logoContent, QMargins(12, 6, 12, 6), kBoxRadius, QColor::fromRgba(KitColors::accent),
                              std::nullopt);
    logo->setObjectName("updateLogo");
    logo->setFixedSize(200, 42);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    m_version = KitLabel::make(QString(), KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    m_version->setObjectName("updateVersion");
    m_version->setAlignment(Qt::AlignHCenter);
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_version);
    auto* rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rp = rule->palette();
    rp.setColor(QPalette::Window, QColor::fromRgba(KitColors::divider));
    rule->setPalette(rp);
    rule->setObjectName("updateDivider");
    column->addWidget(rule);
    // 32 from the divider to what follows: the layout's own spacing comes on top of a spacer.
    column->addSpacing(kGapBelowDivider - column->spacing());
    // The part whose widgets get swapped: rebuild can clear it without touching the rest of the
    // column.
    m_tail = new QVBoxLayout;
    m_tail->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_tail);
    column->addStretch();
}

void UpdateSettings::rebuild()
{
    // Brought up to date in place: the version line keeps its selection, the button its hover and
    // press, the ring turns on.
    auto& us = TkdUpdateService::instance(m_ctx);
    m_progress = us.updateProgress();
    m_updating = us.isUpdating();
    m_stable = us.isUpdatingStable();
    const QString running = "Tallik version " + us.currentVersion();
    if (m_version->text() != running) m_version->setText(running);
    // isUpdatingStable wins: while it is true the tail stays empty, even if there is a newer
    // version.
    const Tail tail = m_stable ? Tail::nothing : us.isHaveUpdate() ? Tail::newVersion : Tail::noUpdates;
    // m_tailShown starts as unset, a value tail never takes, so the first call fills the tail.
    // After that the widgets are kept as long as the kind stays the same.
    if (tail != m_tailShown) {
        clearLayout(m_tail);
        // The old holder sat in the box just cleared, so it must not be used again.
        m_trailing = nullptr;
        m_tailShown = tail;
        if (tail == Tail::newVersion) {
            // The holder gets its layout here because showProgress returns at once for a holder
            // without one.
            m_trailing = new QWidget;
            auto* tl = new QHBoxLayout(m_trailing);
            tl->setContentsMargins(0, 0, 0, 0);
            m_tail->addWidget(newVersionBox(m_ctx, us.newVersion(), m_trailing));
        } else if (tail == Tail::noUpdates) {
            auto* none =
                KitLabel::make("No updates available", KitFont::regular(15), QColor::fromRgba(KitColors::grey));
            none->setAlignment(Qt::AlignHCenter);
            none->setObjectName("updateNone");
            m_tail->addWidget(none);
        }
    }
    if (tail != Tail::newVersion) return;
    if (auto* text = findChild<QLabel*>("updateNewVersionText")) {
        const QString version = "Version " + us.newVersion();
        if (text->text() != version) text->setText(version);
    }
    QPointer<UpdateSettings> self(this);
    showProgress(m_ctx, m_trailing, m_progress, "updateProgress", [self] {
        return updateButton("Update", {100, 36}, 18, [self] {
            if (self) self->startUpdate();
        });
    });
}

// Tells the ring from idle content by the object name of the holder's first item, so it needs no
// state of its own. The values -1, 0, 37, -1 in turn make the idle content, swap it for a ring at
// 0, move that same ring to 0.37, then clear it and call idle again. The widget from idle must not
// be named ringName, as it would be cast to Spinner.
void UpdateSettings::showProgress(TKD::UiContext& ctx, QWidget* holder, int32_t percent, const QString& ringName,
                                  const std::function<QWidget*()>& idle)
{
    if (!holder || !holder->layout()) return;
    QLayout* layout = holder->layout();
    QWidget* shown = layout->count() ? layout->itemAt(0)->widget() : nullptr;
    auto* ring = shown && shown->objectName() == ringName ? static_cast<Widgets::Spinner*>(shown) : nullptr;
    if (percent < 0) {
        if (shown && !ring) return; // the idle content stays as it is
        clearLayout(layout);
        layout->addWidget(idle());
        return;
    }
    if (ring) return ring->setValue(percent / 100.0);
    clearLayout(layout);
    ring = progressRing(ctx, percent);
    ring->setObjectName(ringName);
    layout->addWidget(ring);
}

QWidget* UpdateSettings::updateButton(const QString& text, QSize size, int radius, std::function<void()> onTap)
{
    auto* label = KitLabel::make(text, KitFont::semibold(15), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    auto* button = new Widgets::OvalLink(size.width(), size.height(), QColor::fromRgba(KitColors::accent), label,
                                         std::move(onTap));
    button->setRadius(radius);
    // The name follows the text, so rewording a button also renames it: "Update" gives
    // "groupPrimary.Update".
    button->setObjectName("groupPrimary." + text);
    return button;
}

} // namespace Tallik::Settings
