#pragma once
// Tallik::Privacy::AccessControlPage: the "Privacy and visibility" page of a subscription or a
// group: one row per policy of the access-control configuration, each opening its policy page,
// whose applied choice goes into the edited configuration; apply stores it whole. Its menu leads
// to the schedule, the always-block list and the contact preview. The contact rows show for a
// persona, and for a group only when it has phone numbers. The list keeps its scroll position
// across the policy pages.
#include "Tallik/Privacy/AccessConfigPage.h"

#include <QString>

#include <optional>

namespace Tallik::Privacy {

class AccessControlPage : public AccessConfigPage {
public:
    AccessControlPage(TKD::UiContext& ctx, int64_t subscriptionId, std::optional<int64_t> personaId = std::nullopt,
                      std::optional<int64_t> groupId = std::nullopt, bool groupHasNumber = false);

    QString title() const override { return "Privacy and visibility"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    void onPageActivated() override;
    void onPageDeactivated() override;

    static QString generalPolicyTitle(const QString& value);
    static QString restrictionTitle(const QString& value);
    static QString spamTitle(const QString& value);
    static QString groupJoinTitle(const std::optional<QString>& value);
    // One row: the icon (when given), the label, the value in grey and a chevron; all one button.
    static QWidget* aclCategory(TKD::UiContext& ctx, std::function<void()> onTap, const QString& label,
                                const QString& value, const QString& icon = {});

    bool showContactSections() const { return !m_groupId || m_groupHasNumber; }
    // The menu's entries, in order, as the dots button shows them.
    std::vector<std::pair<QString, std::function<void()>>> menuItems();
    // Opens the policy page of a row by its label.
    void openRow(const QString& label);

protected:
    QString exitQuestion() const override { return "Do you want to exit privacy and visibility page?"; }

private:
    void push(std::shared_ptr<Utils::ViewPage> page);

    std::optional<int64_t> m_groupId;
    bool m_groupHasNumber;
    int m_scrollOffset = 0;
};

} // namespace Tallik::Privacy
