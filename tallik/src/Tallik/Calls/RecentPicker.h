#pragma once
// Tallik::Calls::RecentPicker: the recent calls as a selection list: the chips of the chosen
// contacts (with a divider) above every group of the selected persona's call history, each with a
// radio mark that is on while the group's contact is chosen. A click on a row or its mark removes
// that contact from the selection when it was chosen, else adds it; then the change callback runs
// and the picker rebuilds: while the history shows the same groups its rows stay (the marks and
// chips follow), else they are made anew with the list scrolled as far as before. GUI thread only.
#include "Tallik/Calls/RecentPickRows.h"
#include "Tallik/Utils/KeepScrollController.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Calls {

class RecentPicker : public QWidget {
public:
    using Model = std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>;

    RecentPicker(TKD::UiContext& ctx, Model model, std::function<void()> onChanged, QWidget* parent = nullptr);

    // What a click on the row of history group index does.
    void toggle(uint32_t index);
    int rowCount() const { return m_rows; }
    QScrollArea* scroll() const { return m_scroll; }
    void rebuild();

private:
    // A group of the history as its row shows it.
    using RowKey = std::pair<const void*, uint64_t>;

    static std::vector<RowKey> rowKeys(const RecentPickRows::History& history);
    bool checked(const TKD::TkdRecentItem& item) const;
    void rebuildChips();

    TKD::UiContext& m_ctx;
    Model m_model;
    std::function<void()> m_onChanged;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_chips;
    QPointer<QScrollArea> m_scroll;
    std::vector<RowKey> m_keys;
    Utils::KeepScrollController m_keepScroll;
    int m_rows = 0;
};

} // namespace Tallik::Calls
