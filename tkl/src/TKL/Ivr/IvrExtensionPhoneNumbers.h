#pragma once
// TKL::Ivr::IvrExtensionPhoneNumbers: the ordered numbers of a dial option.
#include "TKL/Ivr/IvrExtensionPhoneNumber.h"

#include <vector>

namespace TKL::Ivr {

struct IvrExtensionPhoneNumbers {
    std::vector<IvrExtensionPhoneNumber> numbers;

    // Removes every number whose text equals number.
    void remove(const QString& number)
    {
        std::erase_if(numbers, [&](const IvrExtensionPhoneNumber& n) { return n.number == number; });
    }
    bool operator==(const IvrExtensionPhoneNumbers&) const = default;
};

} // namespace TKL::Ivr
