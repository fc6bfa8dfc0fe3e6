#pragma once
// TKD::FFIInstances<T>: the live models of one FFIObject class whose native twins call back. A
// model's place in the list is its index; its twin keeps that index as its reference id and passes
// it first in every callback. Removal moves the last model into the freed place. Thread: its UI
// thread only.
#include "TKD/FFIObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {

template <class T>
class FFIInstances {
public:
    // Appends model; its index (the count before the append).
    int32_t add(std::shared_ptr<T> model)
    {
        m_list.push_back(std::move(model));
        return static_cast<int32_t>(m_list.size() - 1);
    }

    // Constrained here, not on the class: a model names its own list while still incomplete.
    void remove(T& model)
        requires FFIObject<T>
    {
        const int32_t i = model.getRefId();
        if (i < 0 || i >= count()) return;
        std::shared_ptr<T> last = m_list.back();
        m_list[static_cast<size_t>(i)] = last;
        last->setRefId(i);
        model.setRefId(-1);
        m_list.pop_back();
    }

    // The model at index, when 0 <= index < count.
    std::shared_ptr<T> tryByRef(int64_t index) const
    {
        if (index < 0 || index >= count()) return nullptr;
        return m_list[static_cast<size_t>(index)];
    }

    // The panic text of a callback whose index names no model.
    QString notFound(const char* what, int64_t index) const
    {
        return QString("%1 %2 not found, have %3 instances").arg(what).arg(index).arg(count());
    }

    int32_t count() const { return static_cast<int32_t>(m_list.size()); }

private:
    std::vector<std::shared_ptr<T>> m_list;
};

} // namespace TKD
