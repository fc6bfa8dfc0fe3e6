#pragma once
// ZAZ::UI::AGuest: a guest of a chat on the UI side, around its guest info. Counted; the UI thread.
#include "RefObj.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace ZAZ::UI {

class AGuestInfo;

class AGuest : public RefObj {
public:
    using Ptr = RefObj::Ptr<AGuest>;

    explicit AGuest(AGuestInfo* info);
    ~AGuest() override;

    // Guests alive in the process.
    static uint32_t liveCount() noexcept { return s_live.load(std::memory_order_acquire); }

    // Takes the new info and releases the old one.
    virtual void setInfo(AGuestInfo* info);

    // The guest number of an id text: decimal, each further byte adds (byte - '0').
    static uint32_t guestNumberOf(const std::string& id) noexcept;

    AGuestInfo* info() const noexcept { return m_info.get(); }
    uint64_t userId() const;
    uint32_t guestNumber() const noexcept { return m_number; }

    AGuest* prev = nullptr;
    AGuest* next = nullptr;

protected:
    RefObj::Ptr<AGuestInfo> m_info;
    uint32_t m_number = 0;

private:
    static inline std::atomic<uint32_t> s_live{0};
};

} // namespace ZAZ::UI
