#pragma once
// Tallik::Calls::CallMenuElement: one quick reply of a ringing call: the text sent to the caller,
// or (custom) the chat opened to write a new one; separator draws a line under it. The handler
// runs when the user picks it. GUI thread only.
#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class TkdCallSessionImpl;
}

namespace Tallik::Calls {

struct CallMenuElement {
    std::shared_ptr<TKD::TkdCallSessionImpl> call;
    QString text;
    bool custom = false;
    bool separator = false;
    std::function<void(const CallMenuElement&)> handler;
};

} // namespace Tallik::Calls
