#include "Tallik/Settings/UpdateDialog.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "TKD/TkdUpdateService.h"
#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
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
        if (id > 0) OverlayLayer::removeItem(ctx, id);
        id = -1;
        return;
    }
    if (OverlayLayer::hasItem(ctx)) return;
    id = OverlayLayer::showDialog(ctx, new UpdateDialog(ctx));
}

UpdateDialog::UpdateDialog(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("updateDialog");
    setFixedSize(300, 180);
    m_body = new QWidget;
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
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    if (auto* us = m_ctx.findSingle<TkdUpdateService>()) us->removeListener(m_listener);
}

void UpdateDialog::updateNow()
{
    TkdUpdateService::instance(m_ctx).startUpdate();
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
    auto& us = TkdUpdateService::instance(m_ctx);
    m_progress = us.updateProgress();
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    clearLayout(column);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(UpdateSettings::newVersionBox(m_ctx, us.newVersion(), nullptr));
    column->addSpacing(8);
    QPointer<UpdateDialog> self(this);
    if (m_progress < 0) {
        QWidget* now = UpdateSettings::updateButton("Update now", {120, 30}, 19, [self] {
            if (self) self->updateNow();
        });
        column->addWidget(now, 0, Qt::AlignHCenter);
        auto* later =
            new Widgets::TapBox(KitLabel::make("update later", KitFont::regular(13), QColor::fromRgba(KitColors::grey)),
                                [self] {
                                    if (self) self->updateLater();
                                });
        later->setObjectName("updateLater");
        column->addWidget(later, 0, Qt::AlignHCenter);
    } else {
        auto* p = UpdateSettings::progressRing(m_ctx, m_progress);
        p->setObjectName("updateDialogProgress");
        column->addWidget(p, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

} // namespace Tallik::Settings
