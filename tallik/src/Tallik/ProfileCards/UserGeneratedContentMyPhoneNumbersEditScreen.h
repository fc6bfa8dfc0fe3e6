#pragma once
// Tallik::ProfileCards::UserGeneratedContentMyPhoneNumbersEditScreen: the "Number" editor: every
// phone number of the card's owner with a switch; a number is known by its E.164 form. A number
// the card holds that the owner no longer has is not listed and not kept, but counts for the save
// condition. Save closes at once with the chosen numbers in the owner's order.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <set>

namespace Tallik::ProfileCards {

class UserGeneratedContentMyPhoneNumbersEditScreen : public UserGeneratedContentEditScreen {
public:
    UserGeneratedContentMyPhoneNumbersEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr numbers, bool isNew,
                                                 std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Number"); }
    bool saveCondition() const override;
    void save() override;

    void toggleNumber(const QString& e164);
    const std::set<QString>& selectedNumbers() const { return m_selectedNumbers; }

protected:
    QWidget* buildBody(QWidget* parent) override;

private:
    std::set<QString> m_initiallySelectedNumbers;
    std::set<QString> m_selectedNumbers;
};

} // namespace Tallik::ProfileCards
