#pragma once
// TKD::Lifetime: the liveness of the object that holds one, for callbacks that may come after it
// is gone. A callback captures token() beside `this` and returns at once when the token has
// expired: at the owner's destruction, or earlier at end() (the start of a destructor whose
// teardown may call back). Neither copied nor moved: a token names one object. Qt-free, header
// only. Thread: the owner's thread; callbacks check the token on that thread.
#include <memory>

namespace TKD {

class Lifetime {
public:
    using Token = std::weak_ptr<const void>;

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() = default;

    // Expires when the owner ends.
    Token token() const noexcept { return m_alive; }
    // False once end() ran.
    bool alive() const noexcept { return m_alive != nullptr; }
    // Expires the tokens now.
    void end() noexcept { m_alive.reset(); }

private:
    std::shared_ptr<const char> m_alive = std::make_shared<const char>(0);
};

} // namespace TKD
