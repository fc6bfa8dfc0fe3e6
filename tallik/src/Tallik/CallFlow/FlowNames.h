#pragma once
// Tallik::CallFlow::FlowNames: the names an option's automatic name is made of: a user's contact
// name, the contact name of a number and a subscription's name. Each gives "" when it knows none.
// forWindow reads them from the window's session unless a window was given its own.
#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

struct FlowNames {
    std::function<QString(uint64_t userId)> userName;
    std::function<QString(const QString& number)> numberName;
    std::function<QString(uint64_t subscriptionId)> subscriptionName;

    static FlowNames forWindow(TKD::UiContext& ctx);
    // Replaces what forWindow gives in this window (tests without a session).
    static void setForWindow(TKD::UiContext& ctx, FlowNames names);
};

} // namespace Tallik::CallFlow
