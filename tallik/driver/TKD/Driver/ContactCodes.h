#pragma once
// The native contacts filter's codes the driver uses.
#include <cstdint>

namespace TKD::Driver::ContactCodes {

// Filter modes.
constexpr uint32_t kModeAll = 1;
constexpr uint32_t kModeWithoutUser = 6;
// The regular contacts as a filter's source.
constexpr int32_t kSourceContacts = 1;
// A contact's favourite flag.
constexpr uint32_t kFavouriteFlag = 0x4;

} // namespace TKD::Driver::ContactCodes
