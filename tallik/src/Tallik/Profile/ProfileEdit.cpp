/*
 * Runs the page that edits one subscription's profile, working on a model copy that reaches the
 * server only on saving. Beside the name field sits a badge whose look is worked out afresh from
 * the shared identity controller, the name as typed and a delayed name check. Name changes lead
 * through handleNameChanged() to that check and then to refreshBadge(), which alters the badge in
 * place where it can. The page also watches the subscription list and closes when its subscription
 * is gone. Observers, listener and timer are set up during construction and activation and
 * released in onPageDispose().
 */
#include "Tallik/Profile/ProfileEdit.h"

#include "TKD/Rest/TkdRESTSubscriptionProfileUpdate.h"
#include "TKD/UiContext.h"
#include "Tallik/Account/AccountSettingsPage.h"
#include "Tallik/Identity/StartIdentityVerificationPopup.h"
#include "Tallik/Contacts/ContactCards.h"
#include "Tallik/ProfileCards/UGCAddContentButton.h"
#include "Tallik/ProfileCards/UGCPageViewContext.h"
#include "Tallik/ProfileCards/UserGeneratedContentLayoutKey.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/Utils/ProfileUtils.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace Tallik::Profile {

namespace KitColors = Widgets::KitColors;

namespace {

constexpr int kBadgeSize = 36;
constexpr int kBadgeContent = 16;
constexpr int kBadgeRadius = 8;

// The grey dot of a pending name check.
class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(kBadgeContent, kBadgeContent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::grey));
        // A circle of 8 centred in the 16 box (4 + 8 + 4), so the dot takes the same room as the
        // icons and swapping them does not move the layout.
        p.drawEllipse(QRectF(4, 4, 8, 8));
    }
};

// Statuses for which names can be compared with verified ones. It says nothing about the name now
// in the field: "name_mismatch" counts too, and callers add their own name test before showing the
// badge as verified.
bool verifiedLike(const QString& s)
{
    return s == "verified" || s == "redacted" || s == "name_mismatch";
}

// A canceled verification is treated like one never begun, so a tap on the badge offers to start
// again.
bool notStarted(const QString& s)
{
    return s == "not_verified" || s == "canceled";
}

// The badge's tap area; tells which widget was tapped, for the menu's anchor.
class BadgeBox : public Widgets::TappableWidget {
public:
    // The base class is built before m_onTap, so its handler captures this and reads the member
    // only when a tap comes, long after construction.
    explicit BadgeBox(std::function<void(QWidget*)> onTap)
        : TappableWidget([this] { m_onTap(this); }), m_onTap(std::move(onTap))
    {}

private:
    std::function<void(QWidget*)> m_onTap;
};

} // namespace

// The order decides when several conditions hold: a running request hides a waiting check, and
// both hide the status. With "verified" and a matching name the result is waiting while the
// check's delay runs, then verified. With "verified" and a name that does not match it falls
// through to other.
ProfileEdit::Badge ProfileEdit::badgeFor(const QString& status, bool nameOk, bool busy, bool waiting)
{
    if (busy) return Badge::busy;
    if (waiting) return Badge::waiting;
    if (status == "processing" || status == "created") return Badge::pending;
    if (notStarted(status)) return Badge::notStarted;
    if (verifiedLike(status) && nameOk) return Badge::verified;
    if (status == "requires_input") return Badge::needsInput;
    return Badge::other;
}

QString ProfileEdit::badgeName(Badge badge)
{
    switch (badge) {
    case Badge::busy: return "busy";
    case Badge::waiting: return "waiting";
    case Badge::pending: return "pending";
    case Badge::notStarted: return "notStarted";
    case Badge::verified: return "verified";
    case Badge::needsInput: return "needsInput";
    case Badge::other: break;
    }
    return "other";
}

ProfileEdit::ProfileEdit(TKD::UiContext& ctx, TKD::TkdSubscription subscription, std::optional<QString> newName)
    : Contacts::ProfileEditorPage(ctx, true),
      m_ctx(ctx),
      m_subscription(std::move(subscription)),
      m_cardsLayoutKey(std::make_shared<ProfileCards::UserGeneratedContentLayoutKey>())
{
    m_isMain = m_subscription.isMain(ctx);
    editor.sections = kSections;
    editor.strictNameCheck = true;
    editor.contentCards = true;
    Utils::ProfileEditModel model;
    model.loadFromSubscription(m_subscription);
    // Replaces the loaded name in the model only; m_subscription keeps its own, and the new name
    // is sent when the profile is saved.
    if (newName) model.name = *newName;
    editor.model = std::move(model);
    m_cards = std::make_shared<ProfileCards::UserGeneratedContentController>(
        ctx, ProfileCards::UserGeneratedContentAccessMode::readWrite, m_subscription.makeContact(ctx));
    m_cards->pullContents(int64_t(m_subscription.subscriptionId));
    auto& identity = Identity::IdentityController::shared(ctx);
    // Observing starts before the fetch, so a result that comes quickly is not missed. m_observing
    // records that a removal is still owed.
    identity.addObserver(this);
    m_observing = true;
    identity.fetchVerifications();
}

// Covers a page destroyed without onPageDispose(). After a normal dispose the timer id is 0 and
// m_observing is false, so neither step runs twice.
ProfileEdit::~ProfileEdit()
{
    cancelNameCheck();
    if (m_observing) Identity::IdentityController::shared(m_ctx).removeObserver(this);
}

// Called on activation and not from the constructor, where shared_from_this() cannot work yet.
// Later activations return at once if a listener exists; if there was no list before, they try
// again.
void ProfileEdit::listen()
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list || m_listener) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    const uint64_t id = m_subscription.subscriptionId;
    m_listener = list->createListener([this, weak, id](uint64_t changed) {
        if (changed != id || !weak.lock()) return;
        auto l = TKD::TkdSubscriptionList::current(m_ctx);
        const TKD::TkdSubscription fresh = l ? l->find(id) : TKD::TkdSubscription::dummy();
        // The page stays only while the entry has a nonzero id and its details are loaded.
        // Otherwise the pages opened on top of it go first, then the page itself.
        if (fresh.subscriptionId != 0 && fresh.detailsLoaded) return;
        popToThisPage();
        popPage();
    });
}

void ProfileEdit::onPageActivated()
{
    listen();
    Contacts::ProfileEditorPage::onPageActivated();
}

void ProfileEdit::onPageDispose()
{
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listener) list->removeListener(m_listener);
    m_listener.reset();
    if (m_cards) m_cards->dispose();
    m_cardsLayoutKey.reset();
    cancelNameCheck();
    if (m_observing) Identity::IdentityController::shared(m_ctx).removeObserver(this);
    // Keeps the destructor from removing the observer a second time.
    m_observing = false;
    Contacts::ProfileEditorPage::onPageDispose();
}

// An id of 0 means no check is pending, and badge() reads any other value as waiting. Clearing it
// therefore also ends the waiting look at the next refresh.
void ProfileEdit::cancelNameCheck()
{
    if (m_nameCheck) m_ctx.scheduler().cancel(m_nameCheck);
    m_nameCheck = 0;
}

QString ProfileEdit::editedName() const
{
    const auto& name = editor.nameController();
    // Before the editor has made its name field there is no controller, and the model's name
    // stands in. Once it exists, the field's text is used, so unsaved typing counts.
    return name ? name->text() : editor.model.name;
}

ProfileEdit::Badge ProfileEdit::badge() const
{
    auto& identity = Identity::IdentityController::shared(m_ctx);
    // Two sources can approve the name: the verifications already held by the controller, or the
    // last answer of checkNameVerified() kept in m_nameWillBeVerified.
    const bool nameOk = identity.hasVerifiedNameMatching(editedName()) || m_nameWillBeVerified;
    return badgeFor(identity.status(), nameOk, identity.isCheckingName() || identity.isFetching(), m_nameCheck != 0);
}

// Takes no account of a running request, unlike badge(). While verifications are fetched again for
// a matching name, the spinner is thus drawn on the accent fill instead of the grey one.
bool ProfileEdit::badgeFilled() const
{
    auto& identity = Identity::IdentityController::shared(m_ctx);
    const bool nameOk = identity.hasVerifiedNameMatching(editedName()) || m_nameWillBeVerified;
    return verifiedLike(identity.status()) && nameOk && m_nameCheck == 0;
}

QWidget* ProfileEdit::buildNameEditor(Contacts::ProfileEditor& e)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    h->addWidget(e.buildNameEditor(), 1, Qt::AlignTop);
    h->addWidget(buildBadge(), 0, Qt::AlignTop);
    return row;
}

bool ProfileEdit::refreshWidget()
{
    // The badge follows the name, which the page may have set (a verified name from its menu).
    if (!m_badge || !m_badge->parentWidget() || !m_badge->parentWidget()->layout()) return false;
    // Runs after the badge test above, so a page without a usable badge reports false before
    // anything in it has been refreshed.
    if (!Contacts::ProfileEditorPage::refreshWidget()) return false;
    refreshBadge();
    return true;
}

void ProfileEdit::refreshBadge()
{
    if (!m_badge || !m_badge->parentWidget() || !m_badge->parentWidget()->layout()) return update();
    fillBadge();
}

QWidget* ProfileEdit::buildBadge()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* box = new BadgeBox([weak, this](QWidget* anchor) {
        if (weak.lock()) onBadgeTap(anchor);
    });
    box->setObjectName("profile.edit.badge");
    box->setFixedSize(kBadgeSize, kBadgeSize);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    m_badge = box;
    // These still refer to the contents of an earlier badge. Without the reset fillBadge() would
    // update that old box and leave the new one empty.
    m_badgeRound = nullptr;
    m_badgeContent = nullptr;
    m_badgeShows.reset();
    fillBadge();
    return box;
}

// Takes one of three ways: the same badge keeps its widget and at most changes the fill, so a
// spinner is not replaced while it turns; another badge swaps the content inside the round box; a
// fresh badge gets its round box built.
void ProfileEdit::fillBadge()
{
    const Badge shown = badge();
    const QColor fill = QColor::fromRgba(badgeFilled() ? KitColors::lightAccent : KitColors::lightGreyFill);
    m_badge->setProperty("badge", badgeName(shown));
    if (m_badgeRound && m_badgeContent && m_badgeShows == shown) {
        if (m_badgeRound->fill() != fill) m_badgeRound->setFill(fill);
        return;
    }
    const QSize size(kBadgeContent, kBadgeContent);
    QWidget* content = nullptr;
    switch (shown) {
    case Badge::busy:
        content = new Widgets::Spinner(m_ctx, kBadgeContent, 2, QColor::fromRgba(KitColors::accent));
        break;
    case Badge::waiting: content = new Dot; break;
    case Badge::pending:
        content = new Widgets::AssetIcon(m_ctx, "assets/img/clock.svg", size, QColor::fromRgba(KitColors::accent));
        break;
    case Badge::verified:
        content = new Widgets::AssetIcon(m_ctx, "assets/img/verify.svg", size, QColor::fromRgba(KitColors::accent));
        break;
    case Badge::needsInput:
        content =
            new Widgets::AssetIcon(m_ctx, "assets/img/alert-circle.svg", size, QColor::fromRgba(KitColors::amber));
        break;
    case Badge::notStarted:
    case Badge::other:
        content = new Widgets::AssetIcon(m_ctx, "assets/img/verify.svg", size, QColor::fromRgba(KitColors::grey));
        break;
    }
    // Mouse events pass through the content, and through the round box below, to the BadgeBox,
    // which handles the tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badgeShows = shown;
    if (m_badgeRound && m_badgeContent) {
        m_badgeRound->setFill(fill);
        QWidget* old = m_badgeContent;
        Widgets::replaceInLayout(m_badgeRound->layout(), old, content);
        m_badgeContent = content;
        return;
    }
    // (36 - 16) / 2 gives 10 on each side, which centres the content and fills the badge exactly.
    const int pad = (kBadgeSize - kBadgeContent) / 2;
    auto* round = new Widgets::RoundBox(content, QMargins(pad, pad, pad, pad), kBadgeRadius, fill, std::nullopt);
    round->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badge->layout()->addWidget(round);
    m_badgeRound = round;
    m_badgeContent = content;
}

std::vector<QWidget*> ProfileEdit::buildUGCEditor()
{
    // The cards open their screens on this page's stack; a chat or a call from a card pops the page.
    auto context = std::make_shared<ProfileCards::UGCPageViewContext>(m_ctx, weak_from_this());
    QWidget* layout = Contacts::ContactCards::layout(m_ctx, m_cards, weak_from_this(), m_cardsLayoutKey);
    layout->setObjectName("profile.edit.cards");
    auto* gap = new QWidget;
    gap->setFixedHeight(20);
    return {layout, gap, new ProfileCards::UGCAddContentButton(m_cards, context)};
}

// Verified-like statuses open the menu of names, unstarted ones the popup that starts a
// verification, and those under way or needing input the account settings. A status outside these
// groups does nothing.
void ProfileEdit::onBadgeTap(QWidget* anchor)
{
    const QString status = Identity::IdentityController::shared(m_ctx).status();
    if (verifiedLike(status)) {
        showVerifiedNames(anchor);
        return;
    }
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Handed to the popup as well, which may call it after the page has closed; hence the weak
    // check before the page is touched. A page that is on no stack has no controller, and then
    // nothing is pushed.
    auto settings = [weak, this] {
        if (!weak.lock()) return;
        if (auto* stack = controller()) stack->pushPage(std::make_shared<Account::AccountSettingsPage>(m_ctx));
    };
    if (notStarted(status))
        Identity::StartIdentityVerificationPopup::show(m_ctx, settings);
    else if (status == "requires_input" || status == "processing" || status == "created")
        settings();
}

void ProfileEdit::showVerifiedNames(QWidget* anchor)
{
    auto& identity = Identity::IdentityController::shared(m_ctx);
    // During a fetch the list may be about to change, so no menu is opened until it has ended.
    if (identity.isFetching() || identity.verifications().empty()) return;
    std::vector<Widgets::CMItem> items;
    const QString current = editedName();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    for (const auto& v : identity.verifications()) {
        if (!v.isVerified) continue;
        // Copied because the menu entry can be chosen later, when the controller's list may have
        // been replaced.
        const QString name = v.fullName;
        items.emplace_back(
            name,
            [weak, this, name] {
                if (!weak.lock()) return;
                if (const auto& field = editor.nameController()) field->setText(name);
                update();
            },
            "assets/img/verify.svg", Widgets::MIState::enabled, Widgets::MIStyle::normal,
            std::vector<Widgets::MIDecoration>{Widgets::MIDecoration::iconForegroundBlue}, name == current);
    }
    auto* menu = new Widgets::ContextMenu(m_ctx, std::move(items), QString("Select your display name"));
    menu->setObjectName("profile.edit.names");
    Widgets::OverlayLayer::showUnder(m_ctx, anchor, menu);
}

// Delays the server check until typing rests: each change cancels the timer and starts it anew.
// For a verified user typing an unknown name the badge goes from waiting to busy, then to verified
// if the answer is true. A name already among the verified ones needs no request.
void ProfileEdit::handleNameChanged()
{
    auto& identity = Identity::IdentityController::shared(m_ctx);
    const QString typed = editedName();
    if (identity.hasVerifiedNameMatching(typed)) {
        cancelNameCheck(); // a check started on an earlier key would only repeat the answer
        refreshBadge();
        return;
    }
    // Without a verified-like status the badge does not depend on the name, so there is nothing to
    // check.
    if (!verifiedLike(identity.status())) return;
    cancelNameCheck();
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    m_nameCheck = m_ctx.scheduler().after(kNameCheckMs, [weak, this] {
        if (!weak.lock()) return;
        // Reads the name when the timer fires, not when it was set, so the text sent is the one in
        // the field at that moment.
        Identity::IdentityController::shared(m_ctx).checkNameVerified(editedName(), [weak, this](bool verified) {
            if (!weak.lock()) return;
            // The id stays nonzero after the timer has fired, which keeps the badge from showing a
            // result before the answer. It has to be cleared, and the answer stored, before
            // refreshBadge() for the result to appear.
            cancelNameCheck();
            m_nameWillBeVerified = verified;
            refreshBadge();
        });
        refreshBadge(); // the check runs: the badge waits on it
    });
    refreshBadge();
}

QString ProfileEdit::appearInSearchResultHint() const
{
    const bool persona = m_subscription.category == TKD::TkdSubscription::Persona;
    // Every category other than Persona is worded as a flow; deleteText() and onDelete() split
    // them the same way.
    return QString("Allows other users to find this ") + (persona ? "persona" : "flow") + " by name";
}

QString ProfileEdit::deleteText() const
{
    // The main subscription gets an empty text in place of a delete label.
    if (m_isMain) return {};
    return m_subscription.category == TKD::TkdSubscription::Persona ? "Delete persona" : "Delete flow";
}

void ProfileEdit::onDelete()
{
    Utils::ProfileUtils::deleteSubscription(m_ctx, m_subscription.subscriptionId,
                                            m_subscription.category == TKD::TkdSubscription::Persona
                                                ? TallikRest::Account::SubscriptionType::persona
                                                : TallikRest::Account::SubscriptionType::flow);
}

void ProfileEdit::doSaveProfile(const Utils::ProfileEditModel& model)
{
    auto progress = Widgets::ProgressHold::show(m_ctx);
    // Not awaited: the cards go on their own.
    if (m_cards && m_cards->updated()) m_cards->pushContents(int64_t(m_subscription.subscriptionId));
    auto request = TKD::Rest::TkdRESTSubscriptionProfileUpdate::create(m_ctx, m_subscription.subscriptionId);
    // Fills the request from the edited model, so it must come before start().
    model.saveToSubscriptionRequest(*request);
    auto weak = weak_from_this();
    // The answer can arrive after the page is gone. The callback therefore holds the context and a
    // weak pointer instead of this, and can still show the error dialog without the page.
    TKD::UiContext& ctx = m_ctx;
    // The request keeps itself in the window's registry until it ends. After a refusal the page
    // closes once its error dialog is closed.
    request->start([&ctx, weak, progress](const std::optional<TKD::Rest::TkdRESTError>& error) {
        // Hidden before the outcome is looked at, so the progress display is gone on success and
        // before an error dialog appears.
        progress->hide();
        auto close = [weak] {
            if (auto self = weak.lock()) self->popPage();
        };
        if (!error) return close();
        Widgets::TallikWarningDialog::showError(ctx, "Profile update failed", *error, close);
    });
}

} // namespace Tallik::Profile
