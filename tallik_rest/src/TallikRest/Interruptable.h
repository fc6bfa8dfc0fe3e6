#pragma once
// TallikRest::Interruptable: a cancellation flag its owner may set at any time; never reset.
#include "TallikRest/Completion.h"
#include "TallikRest/ServerApiException.h"

#include <exception>
#include <memory>
#include <utility>

namespace TallikRest {

class Interruptable {
public:
    bool isInterrupted() const { return m_interrupted; }
    void interrupt() { m_interrupted = true; }
    // Throws InterruptedException when interrupted.
    void checkInterruption() const;

    // Runs task(*this), which gives a Completion, between two interruption checks: the result fails
    // with InterruptedException when this is interrupted before the task starts or by the time it
    // ends, its own failure included; else it ends as the task did. This must outlive the task.
    template <class Task>
    auto exec(Task task) -> decltype(task(std::declval<Interruptable&>()))
    {
        using C = typename decltype(task(std::declval<Interruptable&>()))::element_type;
        auto out = std::make_shared<C>();
        std::shared_ptr<C> inner;
        try {
            checkInterruption();
            inner = task(*this);
        } catch (...) {
            if (m_interrupted) out->fail(InterruptedException());
            out->fail(std::current_exception());
            return out;
        }
        inner->then([this, out](const auto* value, std::exception_ptr error) {
            if (m_interrupted) return out->fail(InterruptedException());
            if (value) return out->complete(*value);
            out->fail(error);
        });
        return out;
    }

private:
    bool m_interrupted = false;
};

} // namespace TallikRest
