#include "Tallik/Mw/UpgradeRequired.h"

#include "TKD/TkdUpdateService.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/AccountNotice.h"
#include "Tallik/Widgets/Controls/ButtonWidget.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Mw {

using namespace Widgets;

namespace {

// The update's 36 x 36 ring: progress / 100 of accent over a grey track.
class UpdateRing : public QWidget {
public:
    explicit UpdateRing(int progress) : m_progress(progress)
    {
        setObjectName("updateProgress");
        setFixedSize(36, 36);
    }

    void setProgress(int progress)
    {
        if (progress == m_progress) return;
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        CircularProgressPainter ring = CircularProgressPainter::at(0, std::clamp(m_progress, 0, 100) / 100.0,
                                                                   QColor::fromRgba(KitColors::accent), 36.0 / 16);
        ring.backgroundColor = QColor::fromRgba(KitColors::grey);
        ring.paint(p, QRectF(rect()));
    }

private:
    int m_progress;
};

} // namespace

UpgradeRequired::UpgradeRequired(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_downloadsUrl(AccountNotice::downloadsUrl(ctx))
{
    setObjectName("upgradeRequired");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    m_terms = AccountNotice::termsLink(m_ctx);
    m_content = AccountNotice::frame(
        "upgradeRequired.notice", QSize(kMaxWidth, kMaxHeight),
        {AccountNotice::text("Upgrade required", KitFont::bold(20), dark, true),
         AccountNotice::picture(m_ctx, "upgrade-required", QSize(233, 204), std::nullopt),
         AccountNotice::text("Your app version is out of date", KitFont::semibold(16), dark, true), m_terms});
    layout->addWidget(m_content);
    TKD::TkdUpdateService& us = TKD::TkdUpdateService::instance(ctx);
    m_listener = us.addListener([this] { rebuild(); });
    rebuild();
    us.checkUpdates();
}

UpgradeRequired::~UpgradeRequired()
{
    TKD::TkdUpdateService::instance(m_ctx).removeListener(m_listener);
    m_ctx.scheduler().cancel(m_progressTimer);
}

void UpgradeRequired::rebuild()
{
    // The notice stays: what changed is brought up to date in it, so a selection, the pointer over
    // the button and the ring keep their state through the service's changes and the ticks.
    TKD::TkdUpdateService& us = TKD::TkdUpdateService::instance(m_ctx);
    const int32_t progress = us.updateProgress();
    if (!us.isHaveUpdate()) {
        AccountNotice::removeChild(m_content, m_versions);
        AccountNotice::removeChild(m_content, m_downloads);
        AccountNotice::removeChild(m_content, m_action);
        return;
    }
    const QString versions = AccountNotice::runsText({{"You are using version "},
                                                      {us.currentVersion(), true},
                                                      {", the new version is "},
                                                      {us.newVersion(), true},
                                                      {".\r\nPlease update the app."}});
    if (!m_versions) {
        const QColor grey = QColor::fromRgba(KitColors::grey);
        QLabel* label = AccountNotice::runs(m_ctx, {}, KitFont::regular(16), grey);
        label->setObjectName("versions");
        m_versions = label;
        AccountNotice::insertChild(m_content, m_terms, label);
        QLabel* downloads =
            AccountNotice::runs(m_ctx,
                                {{QStringLiteral("If update doesn’t work, please go to ")},
                                 {m_downloadsUrl, false, m_downloadsUrl, QColor::fromRgba(KitColors::accent)},
                                 {" and download new application."}},
                                KitFont::regular(16), grey);
        downloads->setObjectName("downloads");
        m_downloads = downloads;
        AccountNotice::insertChild(m_content, m_terms, downloads);
    }
    if (auto* label = static_cast<QLabel*>(m_versions); label->text() != versions) label->setText(versions);
    if (progress >= 0) {
        if (auto* ring = dynamic_cast<UpdateRing*>(m_action)) {
            ring->setProgress(progress);
            return;
        }
        AccountNotice::removeChild(m_content, m_action);
        m_action = new UpdateRing(progress);
        AccountNotice::insertChild(m_content, m_terms, m_action);
        return;
    }
    if (m_action && m_action->objectName() == QLatin1String("updateButton")) return;
    AccountNotice::removeChild(m_content, m_action);
    m_action = new ButtonWidget("Update", false, 300, 45, 50, [this] {
        TKD::TkdUpdateService::instance(m_ctx).startUpdate();
        m_ctx.scheduler().cancel(m_progressTimer);
        m_progressTimer = m_ctx.scheduler().every(kProgressTickMs, [this] { rebuild(); });
    });
    m_action->setObjectName("updateButton");
    AccountNotice::insertChild(m_content, m_terms, m_action);
}

} // namespace Tallik::Mw
