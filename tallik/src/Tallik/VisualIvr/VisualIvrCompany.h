#pragma once
// Tallik::VisualIvr::VisualIvrCompany: the company directory of a flow step of type "discover":
// a search box and the grid/list switch, the members (three columns of square cells, each with a
// square avatar a quarter of the page wide, or a list), and the back button. The directory is read once when the
// page starts; pressing a member asks the flow to redirect the call to them.
#include "TKD/TkdAvatarInfo.h"
#include "TKL/Ivr/IvrDiscoverTeam.h"
#include "Tallik/VisualIvr/IvrRequestSlot.h"
#include "Tallik/VisualIvr/IvrStepView.h"

#include <optional>
#include <vector>

class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class SearchInput;
}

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
    void onDirectoryDone();
    void recompute();
    void rebuild();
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
    QWidget* m_modeButtonHolder = nullptr;
    QVBoxLayout* m_body = nullptr;
    int m_builtWidth = -1;
};

} // namespace Tallik::VisualIvr
