#pragma once
// Tallik::CallFlow::IvrPresetsPanel: the "Incoming calls" entry of a persona's (or a group's) page:
// loads the line's preset on the next turn, shows its caption, opens the selector and stores the
// preset chosen there, then loads the service's value again. Requests are dropped with the panel.
// A group's panel hands the group's member contacts to the selector (the member order shows them).
#include "TKL/Ivr/IvrPreset.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}
namespace TKL {
class TallikServerRequest;
}
namespace Tallik::Widgets {
class PanelCard;
}

namespace Tallik::CallFlow {

class IvrPresetsPanel : public QWidget {
public:
    using Members = std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>;

    IvrPresetsPanel(TKD::UiContext& ctx, int64_t lineId, std::optional<int64_t> groupId = std::nullopt,
                    QWidget* parent = nullptr, Members members = {});
    ~IvrPresetsPanel() override;

    // The panel of lineId that slot holds, moved out of the content it stood in into parent, else a
    // new one there: a host that builds its content again keeps the panel with its load, save and
    // choice. A kept panel takes the members given.
    static IvrPresetsPanel* keep(QPointer<IvrPresetsPanel>& slot, TKD::UiContext& ctx, int64_t lineId,
                                 std::optional<int64_t> groupId, QWidget* parent, Members members = {});

    bool busy() const;
    const std::optional<TKL::Ivr::IvrPreset>& loaded() const { return m_loaded; }
    // The caption shown: the chosen preset's, else the loaded one's.
    QString caption() const;
    void open();
    void select(const TKL::Ivr::IvrPreset& preset);

private:
    void load();
    // Brings the section up to date in place: its card stays, only the line under the title changes.
    void rebuild();
    std::optional<int64_t> personaHeader() const;

    TKD::UiContext& m_ctx;
    int64_t m_lineId;
    std::optional<int64_t> m_groupId;
    Members m_members;
    std::shared_ptr<TKL::TallikServerRequest> m_load;
    std::shared_ptr<TKL::TallikServerRequest> m_save;
    std::optional<TKL::Ivr::IvrPreset> m_loaded;
    std::optional<TKL::Ivr::IvrPreset> m_chosen;
    bool m_loading = false;
    bool m_saving = false;
    QVBoxLayout* m_layout;
    Widgets::PanelCard* m_card = nullptr;
    QHBoxLayout* m_line = nullptr;
    QWidget* m_shown = nullptr; // the wait indicator or the caption
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::CallFlow
