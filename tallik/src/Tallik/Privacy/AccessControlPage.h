#pragma once
// Tallik::Privacy::AccessControlPage: the "Privacy and visibility" page of a subscription or a
// group: one row per policy of the access-control configuration, each opening its policy page,
// whose applied choice goes into the edited configuration; apply stores it whole. Its menu leads
// to the schedule, the always-block list and the contact preview. The contact rows show for a
// persona, and for a group only when it has phone numbers. The list keeps its scroll position
// across the policy pages; while the same rows show, a change brings their values, the schedule
// panel and the header up to date in place.
#include "Tallik/Privacy/AccessConfigPage.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <vector>

#include <optional>

namespace Tallik::Privacy {

class AccessControlPage : public AccessConfigPage {
public:
    AccessControlPage(TKD::UiContext& ctx, int64_t subscriptionId, std::optional<int64_t> personaId = std::nullopt,
                      std::optional<int64_t> groupId = std::nullopt, bool groupHasNumber = false);

    QString title() const override { return "Privacy and visibility"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;
    bool refreshWidget() override;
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
    // One row of the body: its label, value text, icon and the note that ends its group, if any.
    struct ShownRow {
        QString label;
        QString value;
        QString icon;
        const char* note;
    };
    std::vector<ShownRow> shownRows() const;
    bool schedulePanelShown() const;
    void push(std::shared_ptr<Utils::ViewPage> page);

    // What the last body shows: the rows by label with their value labels, and the schedule panel.
    QPointer<QWidget> m_made;
    std::vector<std::pair<QString, QPointer<QLabel>>> m_values;
    bool m_madeWaiting = true;
    QPointer<QWidget> m_schedulePanel;
    std::optional<TKL::Utils::Schedule> m_madeSchedule;

    std::optional<int64_t> m_groupId;
    bool m_groupHasNumber;
    int m_scrollOffset = 0;
};

} // namespace Tallik::Privacy
