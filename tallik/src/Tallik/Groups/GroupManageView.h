#pragma once
// Tallik::Groups::GroupManageView: the body of a group's management page, at most 500 wide and
// scrolling: the name and description, "Edit Group profile", "Edit members" with the member chips,
// the group's numbers, its call-flow presets while it has numbers, and "Privacy and visibility".
// It holds the group's members filter for its life; each change of it brings the member count, the
// chips, the presets' members and what depends on the group's numbers up to date in place (the rest,
// the numbers panel included, stays as built); a fresh record of the group rewrites the name and the
// bio, the profile section's too, which makes its picture anew only when that changed. Named
// "groupManageScroll".
#include "TKD/TkdAvatarInfo.h"
#include "TKD/Zaz/ZazGroupInfo.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsFilter;
struct ZazContactsListListener;
} // namespace TKD::Zaz
namespace Tallik::Utils {
class ViewPage;
}
namespace Tallik::CallFlow {
class IvrPresetsPanel;
}

namespace Tallik::Groups {

class GroupManageView : public QScrollArea {
public:
    static constexpr int kMaxWidth = 500;
    using Push = std::function<void(std::shared_ptr<Utils::ViewPage>)>;

    // push: opens a page on the stack of the page that shows the view.
    GroupManageView(TKD::UiContext& ctx, Push push, std::optional<TKD::Zaz::ZazGroupInfo> group,
                    QWidget* parent = nullptr);
    ~GroupManageView() override;

    // Whether the group has numbers in the phone-number manager (asked to refresh first).
    static bool hasPhoneNumbers(TKD::UiContext& ctx, const std::optional<TKD::Zaz::ZazGroupInfo>& group);

    const std::optional<TKD::Zaz::ZazGroupInfo>& group() const { return m_group; }
    // The view's members filter, or none without a group or a contacts list.
    const std::shared_ptr<TKD::Zaz::ZazContactsFilter>& members() const { return m_members; }
    // Builds the content once, then brings what follows the members filter up to date.
    void rebuild();
    // A fresh record of the view's group (the same group id), shown in place.
    void setGroup(std::optional<TKD::Zaz::ZazGroupInfo> group);
    // How often the view was brought up to date since it was made.
    int redraws() const { return m_redraws; }

private:
    QWidget* content();
    QWidget* profileSection();
    // The name and the bio of the view's record, cut to their lines.
    void showTexts();
    QWidget* membersSection();
    QWidget* privacySection(bool numbers);
    uint32_t membersCount() const;
    void refreshMembers();
    void refreshNumbers();

    TKD::UiContext& m_ctx;
    Push m_push;
    std::optional<TKD::Zaz::ZazGroupInfo> m_group;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_members;
    std::shared_ptr<TKD::Zaz::ZazContactsListListener> m_membersListener;
    bool m_rebuildPending = false;
    // The group's presets panel, kept across the view's redraws.
    QPointer<CallFlow::IvrPresetsPanel> m_presets;
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_title, m_bio;
    // The profile section and the picture it shows.
    QPointer<QWidget> m_profile;
    TKD::TkdAvatarInfo m_pictureShown;
    QPointer<QLabel> m_count;
    QPointer<QScrollArea> m_chips;
    QPointer<QLayout> m_chipsFlow;
    QPointer<QVBoxLayout> m_tail;
    QPointer<QVBoxLayout> m_presetsSlot;
    std::optional<bool> m_numbersShown;
    int m_redraws = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::Groups
