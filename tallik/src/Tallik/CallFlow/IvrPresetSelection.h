#pragma once
// Tallik::CallFlow::IvrPresetSelection: what the incoming-calls selector offers and keeps: the
// preset kinds of a persona or a group, the working preset each choice makes, whether it differs
// from the preset in force, and the member-order move rule. A plain value.
#include "TKL/Ivr/IvrPreset.h"

#include <QString>

#include <algorithm>

#include <optional>
#include <vector>

namespace Tallik::CallFlow {

class IvrPresetSelection {
public:
    IvrPresetSelection(TKL::Ivr::IvrPreset starting, std::optional<TKL::Ivr::IvrPreset> edited = std::nullopt)
        : m_starting(std::move(starting)), m_working(edited ? *edited : m_starting)
    {}

    // The kinds offered, in order; those with a further step carry a chevron.
    struct Row {
        QString kind;
        bool chevron = false;
    };
    static std::vector<Row> rows(bool groupMode);

    const TKL::Ivr::IvrPreset& starting() const { return m_starting; }
    const TKL::Ivr::IvrPreset& working() const { return m_working; }
    bool changed() const { return !(m_working == m_starting); }

    // A kind without a further step: the preset of the kind alone.
    void choose(const QString& kind);
    void customChosen(std::optional<int64_t> flowId);
    void forwardStarted();
    // A service user forwards to their id, anyone else to the number to dial.
    void forwardChosen(bool serviceUser, uint64_t userId, const QString& number);

    // Moves the item at from to to, as the member order's drag does.
    template <class T>
    static void reorder(std::vector<T>& list, int from, int to)
    {
        if (from < 0 || from >= int(list.size())) return;
        if (from < to) --to;
        to = std::clamp(to, 0, int(list.size()) - 1);
        T item = std::move(list[size_t(from)]);
        list.erase(list.begin() + from);
        list.insert(list.begin() + to, std::move(item));
    }

private:
    TKL::Ivr::IvrPreset m_starting;
    TKL::Ivr::IvrPreset m_working;
};

} // namespace Tallik::CallFlow
