#pragma once
// Tallik::Numbers::ManageNumbersPanel: the phone numbers of one owner inside another page: the
// caption with "Assign number", one row per active number with its unlink icon (the owner's only
// number asks first), veiled with a wait indicator while the manager has a request out; without
// numbers, the wait indicator while a request is out, else the inactive notice or the hint and
// "Assign number". Rebuilds on every change report of the phone-number manager that changes what it
// shows; a report that leaves the numbers and the wait as they were leaves the rows (and a press on
// one) in place.
#include "TKD/Zaz/ZazPhoneNumberManager.h"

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
    TKD::UiContext& m_ctx;
    Options m_options;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
    // What the last build showed: the owner's numbers and whether a request was out.
    std::optional<std::pair<std::vector<TKD::Zaz::ZazPNMNumber>, bool>> m_shown;
};

} // namespace Tallik::Numbers
