#pragma once
// Tallik::Utils::SocialMediaPopup: the modal picker in which the user ticks the social networks
// to add to a profile. show() offers the given network keys (in the fixed order twitter,
// instagram, linkedin, facebook; unknown keys get no row); "Add" hands the ticked keys, in the
// order they were ticked, to the caller. At most one picker per window is open. Thread: its UI
// thread.
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class SocialMediaPopup {
public:
    static constexpr int kWidth = 375;
    static constexpr int kRadius = 16;
    static constexpr int kIconSize = 40;
    static constexpr int kButtonHeight = 36;
    static constexpr int kButtonMaxWidth = 166;

    struct Network {
        const char* key;
        const char* icon;
        const char* name;
    };
    // Row order, icon and name.
    static const Network kNetworks[4];

    using OnAdd = std::function<void(const QStringList& selection)>;

    explicit SocialMediaPopup(TKD::UiContext&) {}

    // Nothing while a picker is open.
    static void show(TKD::UiContext& ctx, OnAdd onAdd, const std::set<QString>& offered);
    static void hide(TKD::UiContext& ctx);
    static bool isOpen(TKD::UiContext& ctx);

private:
    bool m_popupOpen = false;
};

} // namespace Tallik::Utils
