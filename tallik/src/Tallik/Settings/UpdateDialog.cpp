/*
 * Shows the update service's reminder as a dialog on the overlay layer and follows the download
 * inside it. init registers a hook once per context; called with true the hook opens the dialog,
 * with false it takes it down, and the dialog's id is kept in the context's Shown. An open dialog
 * changes through rebuild, reached from the service's listener and, after "Update now", from a
 * poll timer.
 */
#include "Tallik/Settings/UpdateDialog.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "TKD/TkdUpdateService.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Progress/Spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;
using TKD::TkdUpdateService;

namespace {

// Kept per context, so it does not go away with a dialog. id is 0 before the first proposal, then
// what showDialog returned, and -1 after a hide.
struct Shown {
    explicit Shown(TKD::UiContext&) {}
    int64_t id = 0;
    bool installed = false;
};

} // namespace

int64_t& UpdateDialog::dialogId(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().id;
}

void UpdateDialog::init(TKD::UiContext& ctx)
{
    auto& shown = ctx.single<Shown>();
    if (shown.installed) return;
    shown.installed = true;
    TkdUpdateService::instance(ctx).setReminderHook([&ctx](bool show) { _showUpdateProposal(ctx, show); });
}

void UpdateDialog::_showUpdateProposal(TKD::UiContext& ctx, bool show)
{
    int64_t& id = dialogId(ctx);
    if (!show) {
        // A second hide does nothing: the first sets id to -1, and only ids above 0 are removed.
        if (id > 0) OverlayLayer::removeItem(ctx, id);
        id = -1;
        return;
    }
    // Nothing is queued here and id stays as it was; the proposal appears only when the hook is
    // called with true again.
    if (OverlayLayer::hasItem(ctx)) return;
    id = OverlayLayer::showDialog(ctx, new UpdateDialog(ctx));
}

UpdateDialog::UpdateDialog(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("updateDialog");
    setFixedSize(300, 180);
    m_body = new QWidget;
    // rebuild casts this layout to QVBoxLayout, so it has to be of that type.
    new QVBoxLayout(m_body);
    auto* card = new RoundBox(m_body, QMargins(), kRadius, Qt::white, RoundBox::dialogShadow());
    card->setObjectName("updateDialogCard");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    QPointer<UpdateDialog> self(this);
    m_listener = TkdUpdateService::instance(ctx).addListener([self] {
        if (self) self->rebuild();
    });
    rebuild();
}

UpdateDialog::~UpdateDialog()
{
    // The poll's callback holds a bare this, so it must not outlive the dialog.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    if (auto* us = m_ctx.findSingle<TkdUpdateService>()) us->removeListener(m_listener);
}

void UpdateDialog::updateNow()
{
    TkdUpdateService::instance(m_ctx).startUpdate();
    // 0 means no poll yet. A second timer would overwrite the first one's id, and the destructor
    // could no longer cancel that one.
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kPollMs, [this] { rebuild(); });
}

void UpdateDialog::updateLater()
{
    TkdUpdateService::instance(m_ctx).onUpdateLater();
    OverlayLayer::removeWidget(m_ctx, this);
}

void UpdateDialog::rebuild()
{
    // Brought up to date in place: each 40 ms poll leaves "Update now" and "update later" (their
    // press and hover) alone until the download shows its ring, which then takes each new value.
    auto& us = TkdUpdateService::instance(m_ctx);
    m_progress = us.updateProgress();
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    // A null m_actions marks the first call, which builds the frame; later calls only rewrite the
    // version text.
    if (!m_actions) {
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        column->addWidget(UpdateSettings::newVersionBox(m_ctx, us.newVersion(), nullptr));
        column->addSpacing(8);
        m_actions = new QWidget;
        auto* al = new QVBoxLayout(m_actions);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(0);
        column->addWidget(m_actions, 0, Qt::AlignHCenter);
        column->addStretch();
    } else if (auto* text = findChild<QLabel*>("updateNewVersionText")) {
        const QString version = "Version " + us.newVersion();
        if (text->text() != version) text->setText(version);
    }
    QPointer<UpdateDialog> self(this);
    // Progress below 0 gives the two buttons, 0 and above the ring. The lambda runs only when the
    // buttons have to be made.
    UpdateSettings::showProgress(m_ctx, m_actions, m_progress, "updateDialogProgress", [self] {
        auto* idle = new QWidget;
        auto* l = new QVBoxLayout(idle);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        QWidget* now = UpdateSettings::updateButton("Update now", {120, 30}, 19, [self] {
            if (self) self->updateNow();
        });
        l->addWidget(now, 0, Qt::AlignHCenter);
        auto* later =
            new Widgets::TapBox(KitLabel::make("update later", KitFont::regular(13), QColor::fromRgba(KitColors::grey)),
                                [self] {
                                    if (self) self->updateLater();
                                });
        later->setObjectName("updateLater");
        l->addWidget(later, 0, Qt::AlignHCenter);
        return idle;
    });
}

} // namespace Tallik::Settings
