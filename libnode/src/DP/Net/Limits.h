#pragma once
// DP::Net::Limits: the local node's upload budget, how many more subscribers it may feed. Owned by the
// session. Decreases are written directly; increases go through change(), which announces a
// balance that turns positive again to the connected nodes.
// Thread: the session's loop (the balance is read elsewhere too).
#include <atomic>
#include <cstdint>
#include <functional>

namespace DP::Net {

class Limits {
public:
    // announce(balance) sends the new balance to every connected node.
    explicit Limits(int32_t balance, std::function<void(int32_t)> announce = {});
    Limits(const Limits&) = delete;
    Limits& operator=(const Limits&) = delete;
    virtual ~Limits();

    void change(int32_t delta);
    void take(int32_t n) { balance.fetch_sub(n); }
    int32_t value() const noexcept { return balance.load(); }

    std::atomic<int32_t> balance;

private:
    std::function<void(int32_t)> m_announce;
};

} // namespace DP::Net
