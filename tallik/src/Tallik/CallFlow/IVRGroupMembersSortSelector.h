#pragma once
// Tallik::CallFlow::IVRGroupMembersSortSelector: the "Set order" dialog (600 x 600) of a group's
// "one_by_one" preset: the members in the order the service keeps (read when the dialog opens;
// members the service does not list are left out), each row dragged up or down to its place, and
// apply, which stores the order on the service under the progress dialog and then calls the
// handler; back calls it without storing. Requests still running when the dialog goes are
// disposed. The dialog is built once; a move or the service's order puts the rows in their new
// order in place, so the list keeps its scroll offset.
#include <QPointer>
#include <QWidget>

#include <cstdint>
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
namespace TKL {
class TallikServerRequest;
}

namespace Tallik::CallFlow {

class IVRGroupMembersSortSelector : public QWidget {
public:
    using Members = std::vector<std::shared_ptr<TKD::Zaz::ZazContact>>;

    IVRGroupMembersSortSelector(TKD::UiContext& ctx, int64_t groupId, Members members, std::function<void()> handler,
                                std::optional<int64_t> personaId);
    ~IVRGroupMembersSortSelector() override;
    static IVRGroupMembersSortSelector* show(TKD::UiContext& ctx, int64_t groupId, Members members,
                                             std::function<void()> handler, std::optional<int64_t> personaId);

    const Members& members() const { return m_members; }
    // The shown list in the order the service answered: its contacts for the listed ids, in that
    // order (ids without a contact skipped); an empty answer keeps the list. Without given members,
    // the contacts of the answered ids.
    static Members ordered(const Members& shown, const std::vector<int64_t>& answered,
                           const std::function<std::shared_ptr<TKD::Zaz::ZazContact>(int64_t)>& contactFor);
    void move(int from, int to);
    void save();
    void back();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void load();
    // The rows in the order of m_members: new members get a row, gone ones lose theirs.
    void layoutRows();
    QWidget* makeRow(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);

    TKD::UiContext& m_ctx;
    int64_t m_groupId;
    Members m_members;
    bool m_membersGiven;
    std::function<void()> m_handler;
    std::optional<int64_t> m_personaId;
    std::shared_ptr<TKL::TallikServerRequest> m_load, m_save;
    QVBoxLayout* m_layout;
    QWidget* m_list = nullptr;
    std::map<uint64_t, QPointer<QWidget>> m_rows; // by user id
};

} // namespace Tallik::CallFlow
