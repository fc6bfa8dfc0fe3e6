#pragma once
// Tallik::VisualIvr::VisualIvrCompany: the company directory of a flow step of type "discover":
// a search box and the grid/list switch, the members (three columns of square cells, each with a
// square avatar a quarter of the page wide, or a list), and the back button. The directory is read
// once when the page starts; pressing a member asks the flow to redirect the call to them. The
// members' box is kept while members show: a resize, a new height or a new search changes it in
// place, at its scroll offset.
#include "TKD/TkdAvatarInfo.h"
#include "TKL/Ivr/IvrDiscoverTeam.h"
#include "Tallik/VisualIvr/IvrRequestSlot.h"
#include "Tallik/VisualIvr/IvrStepView.h"

#include <QPointer>

#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class RoundLink;
class SearchInput;
} // namespace Tallik::Widgets

namespace Tallik::VisualIvr {

class VisualIvrCompany : public IvrStepView {
public:
    static constexpr int kReservedHeight = 220;
    // A member's avatar: the service-user kind from its picture address (none when missing).
    static TKD::TkdAvatarInfo memberAvatarInfo(const TKL::Ivr::DiscoveredAttendee& member);

    VisualIvrCompany(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, int availableHeight,
                     QWidget* parent = nullptr);
    ~VisualIvrCompany() override;

    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    void setAvailableHeight(int height);
    bool isListMode() const { return m_listMode; }
    void toggleMode();
    void setSearchText(const QString& text);
    void pressMember(const TKL::Ivr::DiscoveredAttendee& member);
    const std::vector<TKL::Ivr::DiscoveredAttendee>& shownMembers() const { return m_shown; }
    bool isLoading() const { return m_directory.isRunning(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Body { none, loading, members, empty };

    void onDirectoryDone();
    void recompute();
    // Shows the body for the present state; the members' box stays while members are shown and
    // takes the new members at its offset.
    void rebuild();
    void showMembers();
    // Puts the kept offset on the box as far as its range allows; kept until reached or until the
    // user scrolls.
    void keepOffset();
    int avatarSide() const;
    QWidget* memberGrid();
    QWidget* memberList();

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
    int m_availableHeight;
    IvrRequestSlot m_directory;
    IvrRequestSlot m_call;
    std::optional<TKL::Ivr::IvrDiscoverTeam> m_team;
    bool m_failed = false;
    std::vector<TKL::Ivr::DiscoveredAttendee> m_shown;
    bool m_listMode = false;
    QString m_search;
    Widgets::SearchInput* m_searchInput = nullptr;
    Widgets::RoundLink* m_modeButton = nullptr;
    QVBoxLayout* m_body = nullptr;
    Body m_bodyKind = Body::none;
    QScrollArea* m_box = nullptr;
    bool m_boxListMode = false;
    int m_keptOffset = 0;
    // The grid's avatars, resized in place with the page.
    std::vector<QPointer<QWidget>> m_gridAvatars;
};

} // namespace Tallik::VisualIvr
