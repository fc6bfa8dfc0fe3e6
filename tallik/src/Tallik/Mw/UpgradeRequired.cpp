/*
 * Shows the notice that the program is out of date and keeps it in step with the update service.
 * The service's listener, the progress timer and the constructor all end in rebuild(), which
 * compares a short key of what should be visible with the key of the present content. Equal keys
 * just move the ring; a different key builds a new notice and retires the old one.
 */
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
        // The timer calls this every 40 ms, mostly with an unchanged number, which then costs no
        // repaint.
        if (progress == m_progress) return;
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The clamp keeps the arc within the circle: 45 gives 0.45, and 130 is drawn as 1.0. The
        // line is 36.0 / 16 = 2.25 pixels wide.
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
    TKD::TkdUpdateService& us = TKD::TkdUpdateService::instance(ctx);
    // Registered before the check is asked for, so no change that the check brings is missed.
    m_listener = us.addListener([this] { rebuild(); });
    rebuild();
    us.checkUpdates();
}

UpgradeRequired::~UpgradeRequired()
{
    TKD::TkdUpdateService::instance(m_ctx).removeListener(m_listener);
    // The timer's callback holds this object's bare pointer, so it must not outlive the widget.
    m_ctx.scheduler().cancel(m_progressTimer);
}

void UpgradeRequired::rebuild()
{
    TKD::TkdUpdateService& us = TKD::TkdUpdateService::instance(m_ctx);
    const int32_t progress = us.updateProgress();
    const QColor grey = QColor::fromRgba(KitColors::grey);
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    // A tick of the update moves the ring in place: the notice, a selection in its text and a
    // press on a link stay; it is made anew only when what it holds changes.
    const QString shows = !us.isHaveUpdate()
                              ? QString("none")
                              : us.currentVersion() + '\n' + us.newVersion() + (progress < 0 ? "\nbutton" : "\nring");
    // The key holds both versions and whether the button or the ring shows, not the progress
    // number. Going from -1 to 0 changes "button" to "ring" and rebuilds; going from 10 to 11
    // leaves the key equal and takes this short way.
    if (m_content && shows == m_shows) {
        // The cast holds because m_ring is only ever given an UpdateRing, further down in this
        // method.
        if (m_ring) static_cast<UpdateRing*>(m_ring.data())->setProgress(progress);
        return;
    }
    m_shows = shows;
    // The old ring stays alive until the old notice is deleted, so the pointer is dropped by hand;
    // it must not refer to a ring that is on its way out.
    m_ring = nullptr;
    std::vector<QWidget*> children{
        AccountNotice::text("Upgrade required", KitFont::bold(20), dark, true),
        AccountNotice::picture(m_ctx, "upgrade-required", QSize(233, 204), std::nullopt),
        AccountNotice::text("Your app version is out of date", KitFont::semibold(16), dark, true)};
    if (us.isHaveUpdate()) {
        QLabel* versions = AccountNotice::runs(m_ctx,
                                               {{"You are using version "},
                                                {us.currentVersion(), true},
                                                {", the new version is "},
                                                {us.newVersion(), true},
                                                {".\r\nPlease update the app."}},
                                               KitFont::regular(16), grey);
        versions->setObjectName("versions");
        children.push_back(versions);
        QLabel* downloads =
            AccountNotice::runs(m_ctx,
                                {{QStringLiteral("If update doesn’t work, please go to ")},
                                 {m_downloadsUrl, false, m_downloadsUrl, QColor::fromRgba(KitColors::accent)},
                                 {" and download new application."}},
                                KitFont::regular(16), grey);
        downloads->setObjectName("downloads");
        children.push_back(downloads);
        // A negative progress means that no update is running; 0 already shows the ring.
        if (progress < 0) {
            auto* update = new ButtonWidget("Update", false, 300, 45, 50, [this] {
                TKD::TkdUpdateService::instance(m_ctx).startUpdate();
                // m_progressTimer has room for one id. Without this cancel a second press would
                // leave the earlier timer running with nothing left to stop it by.
                m_ctx.scheduler().cancel(m_progressTimer);
                m_progressTimer = m_ctx.scheduler().every(kProgressTickMs, [this] { rebuild(); });
            });
            update->setObjectName("updateButton");
            children.push_back(update);
        } else {
            m_ring = new UpdateRing(progress);
            children.push_back(m_ring);
        }
    }
    children.push_back(AccountNotice::termsLink(m_ctx));
    QWidget* next = AccountNotice::frame("upgradeRequired.notice", QSize(kMaxWidth, kMaxHeight), children);
    if (m_content) {
        // Hidden at once so that two notices never show together, but deleted later: rebuild() can
        // be reached from the Update button's own press, and that button is part of the old
        // notice.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    layout()->addWidget(next);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    if (isVisible()) next->show();
}

} // namespace Tallik::Mw
