#pragma once
// TKL::Payment::PaymentData: what someone pays, in integer cents: a fixed amount (type 1) or a
// variable amount with a minimum, a maximum and a recommended value (type 2). A plain value.
#include <cstdint>
#include <optional>

namespace TKL::Payment {

struct PaymentData {
    static constexpr int kFixed = 1;
    static constexpr int kVariable = 2;

    int type = kFixed;
    std::optional<int64_t> fixedAmount;
    std::optional<int64_t> varMin;
    std::optional<int64_t> varMax;
    std::optional<int64_t> varRec;

    PaymentData clone() const { return *this; }
    bool operator==(const PaymentData&) const = default;
};

} // namespace TKL::Payment
