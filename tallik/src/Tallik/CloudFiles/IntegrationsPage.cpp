/*
 * Builds a page with two cards, index 0 for the storage account and index 1 for the signature
 * account, and keeps them in step with DropBoxUtil. Opening the page, returning from a dialog or a
 * finished unlink starts an account check; the util then calls back as an observer, and
 * refreshCards remakes the cards whose CardShows value changed. The page must be owned by a
 * shared_ptr before a card is built, because the handlers of a card that is not loading hold it
 * weakly.
 */
#include "Tallik/CloudFiles/IntegrationsPage.h"
#include "Tallik/Widgets/Layout/PanelCard.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"
#include "Tallik/CloudFiles/DropBoxFilesScreen.h"
#include "Tallik/CloudFiles/ServiceLogo.h"
#include "Tallik/ESign/DropBoxSignRequestsScreen.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "TallikRest/AccessToken.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Tallik::CloudFiles {

using namespace Widgets;
using TKL::Dropbox::DropBoxUtil;

namespace {

// A card that offers its menu on a secondary press.
class Card : public QWidget {
public:
    // Stays empty on a loading or unlinked card, so a secondary press there opens no menu.
    std::function<void(QPointF)> onMenu;

protected:
    // The base handler still runs after the menu call; it ignores the press, which lets it travel
    // on to the parent widget.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton && onMenu) onMenu(e->scenePosition());
        QWidget::mousePressEvent(e);
    }
};

} // namespace

IntegrationsPage::IntegrationsPage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx)
{
    setTitleType(Utils::ViewPageTitleType::full);
    // Registered before the checks start, so that a state change they report at once already
    // reaches the page. Such an early call finds no body yet and builds no card.
    DropBoxUtil::of(ctx).addObserver(this);
    m_observing = true;
    refreshIntegrations();
}

IntegrationsPage::~IntegrationsPage()
{
    // Reached with the flag set only if the page was never disposed. The util is looked up with
    // findSingle and may be absent by now.
    if (m_observing)
        if (auto* util = m_ctx.findSingle<DropBoxUtil>()) util->removeObserver(this);
}

void IntegrationsPage::onPageDispose()
{
    if (m_observing) DropBoxUtil::of(m_ctx).removeObserver(this);
    m_observing = false;
    ViewPage::onPageDispose();
}

void IntegrationsPage::refreshIntegrations()
{
    TKD::UiContext& ctx = m_ctx;
    // The checks get a function instead of a string, so the token is read from the configuration
    // when they call it. It captures the context and not the page, and so does not depend on the
    // page's lifetime.
    auto token = [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; };
    auto& util = DropBoxUtil::of(ctx);
    util.loadDropBoxAccount(token, ctx.tkd.apiURL());
    util.loadDropBoxSignAccount(token, ctx.tkd.apiURL());
}

void IntegrationsPage::onDropBoxAccountError(const TKL::TSRError& e)
{
    // The cards are refreshed before the dialog appears. An "object not found" error only means
    // that no account is linked: the card then offers to connect one and no warning is shown.
    refreshCards();
    if (!e.isObjectNotFound()) TallikWarningDialog::showError(m_ctx, "Failed to access your Dropbox", e);
}

void IntegrationsPage::onDropBoxSignAccountError(const TKL::TSRError& e)
{
    refreshCards();
    if (!e.isObjectNotFound()) TallikWarningDialog::showError(m_ctx, "Failed to access your Dropbox Sign", e);
}

void IntegrationsPage::unlink(bool sign)
{
    TKD::UiContext& ctx = m_ctx;
    TallikProgressDialog::show(ctx);
    auto token = [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; };
    // Captures the context but not the page, so the progress is hidden and the result handled even
    // if the page has gone meanwhile. Success starts a new check of the same account, whose result
    // changes the card; a failure leaves the link state as it was.
    auto done = [&ctx, sign, token](const std::optional<TKL::TSRError>& error) {
        TallikProgressDialog::hide(ctx);
        if (error) return TallikWarningDialog::showError(ctx, "Unlinking failed", *error);
        auto& util = DropBoxUtil::of(ctx);
        if (sign)
            util.loadDropBoxSignAccount(token, ctx.tkd.apiURL());
        else
            util.loadDropBoxAccount(token, ctx.tkd.apiURL());
    };
    auto& util = DropBoxUtil::of(ctx);
    if (sign)
        util.unlinkDropBoxSignAccount(token, ctx.tkd.apiURL(), done);
    else
        util.unlinkDropBoxAccount(token, ctx.tkd.apiURL(), done);
}

IntegrationsPage::CardShows IntegrationsPage::cardShows(bool sign) const
{
    const auto& util = DropBoxUtil::of(m_ctx);
    CardShows shows;
    shows.loading = sign ? util.signLoading() : util.dropBoxLoading();
    // Leaves linked and line at their defaults, so two loading states compare equal and a repeated
    // notification does not restart the ring.
    if (shows.loading) return shows;
    shows.linked = sign ? util.signLoggedIn() : util.dropBoxLoggedIn();
    shows.line = QStringLiteral("Connect your account");
    // A linked account whose details are not there gives an empty line, not the connect text.
    if (shows.linked)
        shows.line = sign ? (util.dbsAccount ? util.dbsAccount->emailAddress : QString())
                          : (util.dbAccount ? util.dbAccount->displayName : QString());
    return shows;
}

void IntegrationsPage::refreshCards()
{
    auto* column = m_body ? qobject_cast<QVBoxLayout*>(m_body->layout()) : nullptr;
    if (!column || !m_cards[0] || !m_cards[1]) return update();
    for (const bool sign : {false, true}) {
        QPointer<QWidget>& shown = m_cards[sign ? 1 : 0];
        // For example, a loading card {true, false, ""} whose account turns out linked becomes
        // {false, true, name}; the values differ and the card is remade. If only the other account
        // changed, this one is skipped.
        if (cardShows(sign) == m_shown[sign ? 1 : 0]) continue;
        QWidget* made = card(sign);
        // replaceWidget hands back the old layout item, which the caller must delete; the old
        // widget is not deleted with it. That one is hidden at once and freed later, so that a
        // handler of it still running can finish.
        delete column->replaceWidget(shown, made);
        shown->hide();
        shown->deleteLater();
        shown = made;
        made->show();
    }
}

QWidget* IntegrationsPage::card(bool sign)
{
    const CardShows shows = cardShows(sign);
    // Remembered at build time, because refreshCards compares the next state with exactly what
    // this card was made for.
    m_shown[sign ? 1 : 0] = shows;
    auto* card = new Card;
    card->setObjectName(sign ? "integrationSign" : "integrationDropBox");
    card->setMinimumHeight(80);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    const bool linked = shows.linked;
    if (shows.loading) return loadingWidget(card);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new ServiceLogo(m_ctx, sign ? ServiceLogo::Service::dropBoxSign : ServiceLogo::Service::dropBox));
    const QString& line = shows.line;
    auto* label =
        KitLabel::make(line, KitFont::regular(14), QColor::fromRgba(linked ? KitColors::darkText : KitColors::grey));
    label->setObjectName("integrationLine");
    texts->addWidget(label);
    row->addLayout(texts, 1);
    row->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-right.svg", {20, 20}));
    // Throws if no shared_ptr owns the page, so this cannot run from the constructor. The handlers
    // below can outlive the page and lock this pointer before they use it.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    TKD::UiContext& ctx = m_ctx;
    if (linked) {
        card->onMenu = [this, weak, sign](QPointF at) {
            if (!weak.lock()) return;
            ContextMenu::showAt(m_ctx,
                                {CMItem("Unlink",
                                        [this, weak, sign] {
                                            // Checked a second time, since the page may have gone
                                            // while the menu was open.
                                            if (weak.lock()) unlink(sign);
                                        })},
                                at);
        };
        // The white rounded card with its shadow, tappable as a whole.
        if (sign) return new PanelCard(card, false, [&ctx] { ESign::DropBoxSignRequestsScreen::show(ctx); });
        // Leaving the files screen with a result checks both accounts again, provided the page
        // still exists.
        return new PanelCard(card, false, [&ctx, weak] {
            DropBoxFilesScreen::show(ctx, DBFSMode::view, [weak](const auto&, const auto&) {
                if (auto self = std::static_pointer_cast<IntegrationsPage>(weak.lock())) self->refreshIntegrations();
            });
        });
    }
    return new PanelCard(card, false, [&ctx, weak, sign] {
        DropBoxLoginScreen::show(ctx, sign ? DBLSMode::dropBoxSign : DBLSMode::dropBox, [weak] {
            if (auto self = std::static_pointer_cast<IntegrationsPage>(weak.lock())) self->refreshIntegrations();
        });
    });
}

QWidget* IntegrationsPage::loadingWidget(QWidget* card)
{
    card->setFixedHeight(kLoadingHeight);
    QWidget* wait = WaitIndicator::build(m_ctx, kLoadingRing);
    wait->setObjectName("integrationLoading");
    // The cast relies on card() having given the widget its horizontal layout before calling here.
    // The panel gets no tap handler, so a loading card cannot be clicked.
    static_cast<QHBoxLayout*>(card->layout())->addWidget(wait, 0, Qt::AlignCenter);
    return new PanelCard(card, false);
}

QWidget* IntegrationsPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_cards[0] = dropBoxAccount();
    m_cards[1] = dropBoxSignAccount();
    column->addWidget(m_cards[0]);
    column->addWidget(m_cards[1]);
    // Takes up the spare height, keeping both cards at the top.
    column->addStretch();
    m_body = body;
    return scrollContent(body, parent);
}

} // namespace Tallik::CloudFiles
