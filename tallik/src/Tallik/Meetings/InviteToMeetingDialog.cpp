/*
 * Puts an invitation page in an overlay box and runs a small page stack inside it. A record kept
 * per UiContext points at the shown dialog: show fills it and refuses a second dialog, while hide
 * and the overlay's dispose callback empty it. Each reported change of the stack comes back
 * through a listener to rebuild, which first brings the title row up to date and then either lets
 * the top page redraw in place or swaps its view.
 */
#include "Tallik/Meetings/InviteToMeetingDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Meetings/InviteToMeetingPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Tallik::Meetings {

using namespace Widgets;

InviteToMeetingDialog* InviteToMeetingDialog::current(TKD::UiContext& ctx)
{
    return ctx.single<Record>().dialog;
}

InviteToMeetingDialog* InviteToMeetingDialog::show(TKD::UiContext& ctx, uint64_t userId, const QString& name,
                                                   const QString& hostNumber)
{
    auto& record = ctx.single<Record>();
    if (record.dialog) return nullptr;
    // The user's id goes in twice, as the host's id and as the invite id.
    auto home = std::make_shared<InviteToMeetingPage>(ctx, userId, name, userId, hostNumber);
    auto* dialog = new InviteToMeetingDialog(ctx, home);
    record.dialog = dialog;
    OverlayLayer::DialogOptions o;
    o.onDispose = [&ctx] { ctx.single<Record>().dialog = nullptr; };
    OverlayLayer::showDialog(ctx, dialog, o);
    return dialog;
}

void InviteToMeetingDialog::hide(TKD::UiContext& ctx)
{
    auto& record = ctx.single<Record>();
    QPointer<InviteToMeetingDialog> dialog = record.dialog;
    // The record is emptied before the overlay removes the dialog, so current() is already null
    // and show is not refused while the removal runs. With no dialog shown this does nothing.
    record.dialog = nullptr;
    if (dialog) OverlayLayer::removeWidget(ctx, dialog);
}

InviteToMeetingDialog::InviteToMeetingDialog(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home,
                                             QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_pages(std::make_unique<Utils::ViewController>(ctx, std::move(home)))
{
    setObjectName("inviteToMeetingDialog");
    setFixedSize(kWidth, kHeight);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor::fromRgba(KitColors::shadow));
    setGraphicsEffect(shadow);
    QPointer<InviteToMeetingDialog> self(this);
    m_listener = m_pages->createListener([self] {
        if (self) self->rebuild();
    });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildTitle();
    // Two separate gaps, because rebuild inserts the view at index 2: title 0, gap 1, gap 2
    // becomes title 0, gap 1, view 2, gap 3. A single gap of 40 would put all the space above the
    // view.
    m_layout->addSpacing(20);
    m_layout->addSpacing(20);
    // Comes after buildTitle, since rebuild writes to m_back and m_title without checking them.
    rebuild();
}

InviteToMeetingDialog::~InviteToMeetingDialog()
{
    // The listener goes first: its guarded pointer is still set in this body, so a change reported
    // by dispose would otherwise rebuild a dialog that is being destroyed.
    m_pages->delListener(m_listener);
    m_pages->dispose();
}

void InviteToMeetingDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(box, QColor::fromRgba(KitColors::white));
}

void InviteToMeetingDialog::buildTitle()
{
    auto* title = new QWidget;
    title->setObjectName("inviteToMeetingTitle");
    title->setFixedHeight(kTitleHeight);
    title->setStyleSheet("#inviteToMeetingTitle { border-bottom: 1px solid #D7D8DB; }");
    title->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    Utils::ViewController* pages = m_pages.get();
    m_back = Button::roundBack(m_ctx, [pages] { pages->popPage(); });
    m_back->setObjectName("inviteToMeetingBack");
    row->addWidget(m_back);
    m_title = KitLabel::make(QString(), KitFont::bold(20), QColor::fromRgba(KitColors::darkText));
    m_title->setObjectName("inviteToMeetingTitleText");
    row->addWidget(m_title, 1);
    TKD::UiContext& ctx = m_ctx;
    auto* close = Button::roundClose(ctx, [&ctx] { hide(ctx); });
    close->setObjectName("inviteToMeetingClose");
    row->addWidget(close);
    m_layout->addWidget(title);
}

void InviteToMeetingDialog::rebuild()
{
    const auto& top = m_pages->pages().back();
    m_back->setVisible(m_pages->pages().size() > 1);
    m_title->setText(top ? top->title() : QString());
    // A page that redraws in place keeps its view, and a press, hover or selection in it.
    if (m_body && m_pages->refreshTop()) return;
    // The new view goes between the two gaps, where the old one stood.
    QPointer<QWidget> old = m_body;
    m_body = m_pages->createWidget(this);
    if (old) {
        m_layout->removeWidget(old);
        old->hide();
        // Deleted later because the change may come from a tap inside the old view, whose handler
        // still has to return.
        old->deleteLater();
    }
    m_layout->insertWidget(2, m_body, 1);
    m_body->show();
}

} // namespace Tallik::Meetings
