#pragma once
// Tallik::ProfileCards::UserGeneratedContentMyPhoneNumbersEditScreen: the "Number" editor: every
// phone number of the card's owner with a switch; a number is known by its E.164 form. A number
// the card holds that the owner no longer has is not listed and not kept, but counts for the save
// condition. Save closes at once with the chosen numbers in the owner's order. A tap slides the
// row's switch in place; the rows stay.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <QPointer>

#include <map>
#include <set>

namespace Tallik::Widgets {
class TallikSwitch;
}

namespace Tallik::ProfileCards {

class UserGeneratedContentMyPhoneNumbersEditScreen : public UserGeneratedContentEditScreen {
public:
    UserGeneratedContentMyPhoneNumbersEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr numbers, bool isNew,
                                                 std::function<void(Outcome)> onDone);

    QString title() const override { return QStringLiteral("Number"); }
    bool saveCondition() const override;
    void _onSaveAction() override;

    void _onToggleNumber(const QString& e164);
    const std::set<QString>& selectedNumbers() const { return m_selectedNumbers; }

protected:
    QWidget* buildBody(QWidget* parent) override;

private:
    std::set<QString> m_initiallySelectedNumbers;
    std::set<QString> m_selectedNumbers;
    // The switches of the rows on screen, by E.164 form (a number may be listed twice).
    std::multimap<QString, QPointer<Widgets::TallikSwitch>> m_switches;
};

} // namespace Tallik::ProfileCards
