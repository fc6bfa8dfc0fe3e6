#pragma once
// Tallik::Numbers::ManageNumbersPanel: the phone numbers of one owner inside another page: the
// caption with "Assign number", one row per active number with its unlink icon (the owner's only
// number asks first), or, without numbers, the inactive notice or the hint and "Assign number".
// Rebuilds on every change report of the phone-number manager.
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <QWidget>

#include <optional>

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
    ManageNumbersPanel(TKD::UiContext& ctx, Options options, QWidget* parent = nullptr);
    ~ManageNumbersPanel() override;
    void rebuild();
    void unlink(const TKD::Zaz::ZazPNMNumber& number, size_t ownerNumbers);

private:
    TKD::UiContext& m_ctx;
    Options m_options;
    TKD::Zaz::ZazPhoneNumberManager::Listener m_listener;
};

} // namespace Tallik::Numbers
