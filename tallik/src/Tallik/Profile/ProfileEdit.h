#pragma once
// Tallik::Profile::ProfileEdit: the "Edit profile" page of one subscription: the name with its
// identity badge, bio, e-mail, social media and the profile cards; saving updates the subscription's profile behind
// the progress dialog. The badge follows the window's IdentityController; a typed name that is not
// a verified one is checked with the service 2 s after the last key, on a window-scheduler timer
// the page cancels when it goes. The page closes, with any page above it, when its subscription
// leaves the account. A refused save shows the error and closes the page once it is closed.
#include "TKD/Scheduler.h"
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Identity/IdentityController.h"
#include "Tallik/Contacts/ProfileEditorMixin.h"
#include "Tallik/Utils/NavigatorPage.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace Tallik::Widgets {
class RoundBox;
}

namespace Tallik::ProfileCards {
class UserGeneratedContentController;
struct UserGeneratedContentLayoutKey;
}

namespace Tallik::Profile {

class ProfileEdit : public Contacts::ProfileEditorPage,
                    public Identity::IdentityControllerObserver,
                    public Utils::PageWithNavigatorProvider {
public:
    static constexpr int kNameCheckMs = 2000;
    static constexpr int kSections = Contacts::ProfileEditor::sectionName | Contacts::ProfileEditor::sectionBio |
                                     Contacts::ProfileEditor::sectionSocial | Contacts::ProfileEditor::sectionEmail |
                                     Contacts::ProfileEditor::sectionContentCards;
    // What the name badge shows, first match wins.
    enum class Badge { busy, waiting, pending, notStarted, verified, needsInput, other };
    static Badge badgeFor(const QString& status, bool nameOk, bool busy, bool waiting);
    static QString badgeName(Badge badge);

    ProfileEdit(TKD::UiContext& ctx, TKD::TkdSubscription subscription, std::optional<QString> newName = {});
    ~ProfileEdit() override;

    QString title() const override { return "Edit profile"; }
    void doSaveProfile(const Utils::ProfileEditModel& model) override;
    QWidget* buildNameEditor(Contacts::ProfileEditor& editor) override;
    std::vector<QWidget*> buildUGCEditor() override;
    const std::shared_ptr<ProfileCards::UserGeneratedContentController>& cards() const { return m_cards; }
    void handleNameChanged() override;
    QString deleteText() const override;
    QString appearInSearchResultHint() const override;
    void onDelete() override;
    void onPageDispose() override;
    void onPageActivated() override;
    // The editor's body and the badge beside the name, brought up to date in place.
    bool refreshWidget() override;
    void onIdentityDataUpdate() override { refreshBadge(); }
    void onVerificationStatusUpdate() override { refreshBadge(); }

    Badge badge() const;
    // The box is light blue for a verified-like status with a name that counts and no pending
    // check, whatever it shows (the wait indicator too).
    bool badgeFilled() const;
    bool nameWillBeVerified() const { return m_nameWillBeVerified; }
    bool nameCheckPending() const { return m_nameCheck != 0; }

private:
    QString editedName() const;
    // The badge beside the name. refreshBadge brings it up to date in place: the box stays (a hover or
    // press on it goes on), its fill follows, and its content is made anew only when what it shows
    // changes, so a running wait indicator keeps turning through keys and identity updates.
    QWidget* buildBadge();
    void refreshBadge();
    void fillBadge();
    void onBadgeTap(QWidget* badge);
    void showVerifiedNames(QWidget* badge);
    void cancelNameCheck();
    void listen();

    TKD::UiContext& m_ctx;
    TKD::TkdSubscription m_subscription;
    bool m_isMain = false;
    bool m_observing = false;
    bool m_nameWillBeVerified = false;
    TKD::Scheduler::Id m_nameCheck = 0;
    QPointer<QWidget> m_badge;
    QPointer<Widgets::RoundBox> m_badgeRound; // in m_badge
    QPointer<QWidget> m_badgeContent;         // in m_badgeRound
    std::optional<Badge> m_badgeShows;        // what m_badgeContent shows
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    std::shared_ptr<ProfileCards::UserGeneratedContentController> m_cards;
    // The cards' layout state (expanded, page), kept across the page's rebuilds.
    std::shared_ptr<ProfileCards::UserGeneratedContentLayoutKey> m_cardsLayoutKey;
};

} // namespace Tallik::Profile
