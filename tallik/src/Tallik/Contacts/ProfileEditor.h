#pragma once
// Tallik::Contacts::ProfileEditor: the editing behaviour of the pages that create or edit a profile
// (persona or flow line, contact, group). It builds the page body (the avatar with a picture
// picker above a column of the chosen sections), keeps the editing state, checks the name, enables
// Save while the name passes, collects the edited fields into a new ProfileEditModel and hands it to
// the page's doSaveProfile, uploading a newly picked picture first. The loaded model is never
// changed: fields no editor took over come from it. Editors and rows are made on the first build
// of their section and live as long as the page. The page's area must replace its widgets with
// deleteLater (a page update can come from inside a field's own signal). Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "Tallik/Utils/ProfileEditModel.h"
#include "Tallik/Utils/PhoneNumberEdit.h"
#include "Tallik/Utils/SocialIdEdit.h"
#include "Tallik/Widgets/Text/TextController.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class TallikSwitch;
}

namespace Tallik::Contacts {

class ProfileEditorHost;

class ProfileEditor {
public:
    enum Section : int {
        sectionName = 0x01,
        sectionBio = 0x02,
        sectionSocial = 0x04,
        sectionEmail = 0x08,
        sectionPhone = 0x10,
        sectionContentCards = 0x20,
        sectionSearch = 0x40,
    };
    static constexpr int kDefaultSections = 0x07;
    static constexpr int kMaxLength = 100;
    static constexpr int kBioLines = 4;
    static constexpr int kSectionGap = 30;
    static constexpr int kDeleteHeight = 45;
    static constexpr int kMaxSocialRows = 4;
    static constexpr int kAvatarRadius = 16;
    static constexpr int kAvatarResourceKind = 1;
    // The networks the editor can add.
    static const QStringList kSocialProtocols;

    ProfileEditor(TKD::UiContext& ctx, ProfileEditorHost& host);
    ~ProfileEditor();
    ProfileEditor(const ProfileEditor&) = delete;
    ProfileEditor& operator=(const ProfileEditor&) = delete;

    // Configuration and loaded state, set by the page.
    Utils::ProfileEditModel model;
    int sections = kDefaultSections;
    bool contentCards = false;
    bool strictNameCheck = false;
    // The bio field's visible lines, and the social rows below which "+ Add social media" shows.
    int bioLines = kBioLines;
    int maxSocialRows = kMaxSocialRows;
    // None: the loaded value applies.
    std::optional<bool> appearInSearch;
    double scrollOffset = 0;
    // The picture picked for upload.
    std::optional<QString> avatarFile;

    bool nameValid() const { return m_nameValid; }
    const std::shared_ptr<Widgets::TextController>& nameController() const { return m_name; }
    const std::shared_ptr<Widgets::TextController>& bioController() const { return m_bio; }
    const std::shared_ptr<Widgets::TextController>& emailController() const { return m_email; }
    const std::optional<std::vector<Utils::PhoneNumberEdit>>& phoneEditors() const { return m_phones; }
    const std::optional<std::vector<Utils::SocialIdEdit>>& socialEditors() const { return m_socials; }

    // The page's body, Save button and disposal.
    QWidget* createWidget(QWidget* parent);
    QWidget* rightButton(QWidget* parent);
    void onPageDispose();

    QWidget* buildInfo(double animation);
    QWidget* buildAvatar(double width, double height);
    QWidget* buildNameEditor();
    QWidget* buildEmailEditor();
    QWidget* buildBIOEditor();
    QWidget* buildLineEditor(const std::shared_ptr<Widgets::TextController>& controller, const QString& hint,
                             bool nameField = false);
    bool isValidName(const QString& text) const;
    // The strict name rule's error text.
    static QString buildInvalidNameMessage();

    std::vector<QWidget*> buildPhoneNumberEditors();
    void buildPhoneNumberEditor(std::vector<QWidget*>& out, Utils::PhoneNumberEdit& row);
    void addPhoneNumber();
    void delPhoneNumber(int rowId);
    void showPhoneTypeMenu(int rowId);
    void setPhoneType(int rowId, uint32_t type);

    std::vector<QWidget*> buildSocialEditors();
    void buildSocialEditor(std::vector<QWidget*>& out, Utils::SocialIdEdit& row);
    void addSocialMedia();
    // The picker's answer: a row for each ticked network that has none.
    void addSocialRows(const QStringList& protocols);
    void removeSocialMedia(const QString& protocol);

    QWidget* buildAppearsInSearchResults();
    // The loaded profile's search visibility, arrived after the page opened: the page's own choice
    // gives way to it. Nothing is made anew, so a field being typed in keeps its text and focus.
    void takeLoadedSearchVisibility(bool visible);

    // The Save button's action.
    void onSaveProfile();
    // The edited fields as a new model (without the avatar URL).
    Utils::ProfileEditModel collect() const;
    void doUploadAvatarAndSaveProfile(Utils::ProfileEditModel model);
    // The picture picker's answer.
    void setAvatarFile(const QString& file);
    // The page is updated: its area brings the body up to date (refreshInPlace) or rebuilds it.
    void update();
    // Brings the body last made up to the editing state without making it anew: the picture, the
    // name rule and the phone and social rows (kept rows stay as they are, so a field keeps its
    // text, cursor and focus). False when there is no body to bring up to date.
    bool refreshInPlace();

private:
    // Owner of the callbacks that may come after the editor is gone.
    TKD::Lifetime::Token alive() const { return m_lifetime.token(); }
    QWidget* sectionTitle(const QString& text);
    // The strict name rule's message under the name field, shown while the name fails it.
    void showNameRule();
    // What the avatar shows: the picked file, the address or the placeholder.
    QString avatarShown() const;
    void syncPhoneRows();
    void syncSocialRows();
    void syncSocialLink();
    QWidget* socialLink();

    TKD::UiContext& m_ctx;
    ProfileEditorHost& m_host;
    TKD::Lifetime m_lifetime;
    bool m_nameValid = false;
    int m_phoneEditorSerial = 0;
    QPointer<QWidget> m_invalidNameBox;
    QPointer<QWidget> m_card;
    QPointer<QLineEdit> m_nameField;
    QString m_avatarShown;
    // The rows' holders in the section column, and each shown row with what it shows.
    QPointer<QWidget> m_phoneRows;
    QPointer<QWidget> m_socialRows;
    QPointer<QWidget> m_socialLinkSlot;
    QPointer<QWidget> m_socialLink;
    std::vector<std::pair<int, QPointer<QWidget>>> m_phoneWidgets;
    std::vector<std::pair<const Widgets::TextController*, QPointer<QWidget>>> m_socialWidgets;
    QPointer<Widgets::TallikSwitch> m_searchSwitch;
    std::shared_ptr<Widgets::TextController> m_name;
    std::shared_ptr<Widgets::TextController> m_bio;
    std::shared_ptr<Widgets::TextController> m_email;
    std::optional<std::vector<Utils::PhoneNumberEdit>> m_phones;
    std::optional<std::vector<Utils::SocialIdEdit>> m_socials;
};

} // namespace Tallik::Contacts
