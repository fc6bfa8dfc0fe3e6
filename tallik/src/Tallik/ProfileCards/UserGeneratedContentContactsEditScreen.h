#pragma once
// Tallik::ProfileCards::UserGeneratedContentContactsEditScreen: the "Contact" editor: a caption, a
// three-column grid of up to 10 contacts, each with its delete button, "+ Add contact" (the picker,
// limited to the free places) and "Always display stacked". Picked service users are kept by
// reference; other contacts stay pending until Save uploads their vCards. While that runs Save is
// disabled; when every upload fails the screen stays open as it was.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <memory>
#include <vector>

namespace Tallik::ProfileCards {

class UGCPageViewContext;

class UserGeneratedContentContactsEditScreen : public UserGeneratedContentEditScreen {
public:
    static constexpr int kMaxContacts = 10;
    static constexpr int kCaptionLength = 128;
    using Picked = std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>;

    UserGeneratedContentContactsEditScreen(std::shared_ptr<UGCPageViewContext> context,
                                           UserGeneratedContent::Ptr contacts, bool isNew,
                                           std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Contact"); }
    bool saveCondition() const override;
    void _onSaveAction() override;

    // Opens the picker with the free places; what it gives is appended.
    void _addContact();
    // Appends picked contacts as the picker hands them over.
    void appendPicked(const Picked& picked);
    void _removeContact(int index);
    void setCaption(const QString& caption);
    void setDisplayStacked(bool stacked);
    const std::vector<UserGeneratedContentContactEntry>& contacts() const { return m_contacts; }

protected:
    QWidget* buildBody(QWidget* parent) override;
    QWidget* buildItems() override;

private:
    QWidget* buildContactItem(int index);

    std::shared_ptr<UGCPageViewContext> m_context;
    QString m_caption;
    std::vector<UserGeneratedContentContactEntry> m_contacts;
    bool m_displayStacked = false;
};

} // namespace Tallik::ProfileCards
