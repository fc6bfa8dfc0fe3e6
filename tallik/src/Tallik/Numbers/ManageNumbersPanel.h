#pragma once
// Tallik::Numbers::ManageNumbersPanel: the phone numbers of one owner inside another page: the
// caption with "Assign number", one row per active number with its unlink icon (the owner's only
// number asks first), veiled with a wait indicator while the manager has a request out; without
// numbers, the wait indicator while a request is out, else the inactive notice or the hint and
// "Assign number". Follows every change report of the phone-number manager in place while the owner
// has numbers: the caption's link and the rows of numbers that stay (and a press on one) remain, the
// veil comes and goes over them; a report that leaves the numbers and the wait as they were changes
// nothing.
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Numbers {

class ManageNumbersPanel : public QWidget {
public:
    struct Options {
        uint64_t owner = 0;
        QString caption;
        QString lastNumberQuestion;
        std::optional<QString> inactiveNotice;
        std::optional<QString> assignHint;
        int topMargin = 0;
    };
    static constexpr int kWaitSize = 30;

    ManageNumbersPanel(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);
    ~ManageNumbersPanel() override;
    void rebuild();
    void unlink(const TKD::Zaz::ZazPNMNumber& number, size_t ownerNumbers);
    // The caption, then the inactive notice with the alert icon or else the hint, then the
    // "Assign number" button when there is an action; topMargin above, 8 px below.
    static QWidget* noNumbersWidget(TKD::UiContext& ctx, const QString& caption,
                                    const std::optional<QString>& inactiveNotice, int topMargin,
                                    const std::optional<QString>& assignNumberMessage = std::nullopt,
                                    std::function<void()> assignNumberClick = nullptr);

private:
    // The assignment dialog for the panel's owner.
    void showAssignNumber();
    // The rows of the numbers, in order: those that show the same number stay.
    void placeRows(const std::vector<TKD::Zaz::ZazPNMNumber>& numbers);
    // Puts the rows under the wait veil, or takes them out of it.
    void veilRows(bool pending);

    TKD::UiContext& m_ctx;
    Options m_options;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
    // What the last build showed: the owner's numbers and whether a request was out.
    std::optional<std::pair<std::vector<TKD::Zaz::ZazPNMNumber>, bool>> m_shown;
    QPointer<QWidget> m_section; // the caption and the card, while there are numbers
    QPointer<QWidget> m_rowsBox;
    QPointer<QWidget> m_veil; // over the rows while a request is out
    Widgets::KeptRows<TKD::Zaz::ZazPNMNumber> m_rows;
};

} // namespace Tallik::Numbers
