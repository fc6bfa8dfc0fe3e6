#pragma once
// Tallik::CallFlow::IvrCallFlowSelector: the "Incoming calls" dialog (600 x 600): the preset kinds
// of a persona or a group as selectable cards; apply (shown once the choice differs from the
// preset in force) hands the working preset to the handler and closes. "Forward" asks for the
// contact to forward to and "custom" for one of the account's call flows, each in a dialog of its
// own after which a new selector carries the choice on; "one_by_one" (groups) opens the member
// order. The dialog is built once: a choice or a contact-list change replaces only the cards and
// the header button whose look changed, so the rows' scroll offset and a press on another card stay.
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/CallFlow/IvrPresetSelection.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::CallFlow {

class IvrCallFlowSelector : public QWidget, public TKD::Zaz::ZazContactsListListenerMixin {
public:
    using Handler = std::function<void(const TKL::Ivr::IvrPreset&)>;
    static constexpr int kRowsWidth = 470;

    using Members = std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>;

    // members: the group's member contacts (none: those the service lists); personaId: the
    // persona header of the member-order requests.
    IvrCallFlowSelector(TKD::UiContext& ctx, TKL::Ivr::IvrPreset starting, Handler handler,
                        std::optional<int64_t> groupId, std::optional<TKL::Ivr::IvrPreset> edited = std::nullopt,
                        Members members = {}, std::optional<int64_t> personaId = std::nullopt);
    ~IvrCallFlowSelector() override;
    // edited: the preset chosen so far, when the selector comes back from a second dialog.
    static IvrCallFlowSelector* show(TKD::UiContext& ctx, TKL::Ivr::IvrPreset starting, Handler handler,
                                     std::optional<int64_t> groupId = std::nullopt,
                                     std::optional<TKL::Ivr::IvrPreset> edited = std::nullopt, Members members = {},
                                     std::optional<int64_t> personaId = std::nullopt);

    const IvrPresetSelection& selection() const { return m_selection; }
    const Members& members() const { return m_members; }
    std::optional<int64_t> personaId() const { return m_personaId; }
    void tapKind(const QString& kind);
    void apply();

protected:
    void paintEvent(QPaintEvent*) override;
    bool isMounted() const override { return true; }
    // Contacts that come, change or go redraw the forward target's card when it shows one.
    void rebuild() override;

private:
    // The forward target under its row: a service user's chip, a known number's entry, else the
    // number, the id or "Unknown user"; none without a target.
    QWidget* forwardDescription() const;
    void chooseCustom();
    void chooseMemberOrder();
    // Puts the header and the cards in line with the working preset; contactsChanged also redraws
    // a forward target's card.
    void refresh(bool contactsChanged);
    QWidget* header();

    // What a card shows, to tell whether it must be made again.
    struct CardLook {
        bool selected = false;
        TKL::Ivr::IvrPreset preset;
        bool described = false;
        bool operator==(const CardLook&) const = default;
    };

    TKD::UiContext& m_ctx;
    IvrPresetSelection m_selection;
    Handler m_handler;
    std::optional<int64_t> m_groupId;
    Members m_members;
    std::optional<int64_t> m_personaId;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_header;
    bool m_applyShown = false;
    QVBoxLayout* m_rows = nullptr;
    std::map<QString, std::pair<QPointer<QWidget>, CardLook>> m_cards; // by kind
};

} // namespace Tallik::CallFlow
