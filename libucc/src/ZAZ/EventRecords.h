#pragma once
// The plain records that the session hands to its listener for one call (the listener copies
// what it keeps), and the start parameters of a new room.
#include "UCP/GuestInfo.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ {

struct RoomUpdateRecord {
    UserChatID chat;
    std::string subject;
    std::string textTwo;
    uint64_t value = 0;
    uint64_t timeStamp = 0;
};

struct MembershipRecord {
    UserChatID chat;
    uint64_t timeStamp = 0;
    uint8_t history = 0;     // header flag 0x8
    uint8_t historyLoad = 0; // the delivering request's flag
    uint64_t member = 0;
    uint64_t actor = 0;
    uint64_t extraValue = 0;  // RoomJoin only
    uint32_t extraNumber = 0; // RoomJoin only
};

struct GuestRecord {
    UserChatID chat;
    uint64_t guest = 0;
    UCP::GuestInfo info;
    uint64_t value = 0;
    uint8_t history = 0;
};

struct ReadStatusRecord {
    UserChatID chat;
    uint64_t reader = 0;
    uint64_t timeStampOne = 0;
    uint64_t timeStampTwo = 0;
};

struct DeliveryStatusRecord {
    UserChatID chat;
    uint64_t timeStampOne = 0;
    uint64_t timeStampTwo = 0;
    std::string textFive; // 69
    std::string textSix;  // 70
};

struct PersonalInviteInfo {
    uint64_t valueOne = 0;  // offset 16
    uint64_t valueTwo = 0;  // offset 32
    std::string textOne;    // 40
    std::string textTwo;    // 48
    uint32_t numberOne = 0; // 47
    uint32_t numberTwo = 0; // 49
};

struct PhoneNumberLookupResponse {
    std::string textOne;   // 71
    std::string textTwo;   // 72
    std::string textThree; // 73
    std::string textFour;  // 74
    uint64_t userId = 0;   // 65
};

struct RoomStartParams {
    std::vector<uint64_t> members; // ascending
    std::string roomText;
    std::string subject;
    uint64_t peer = 0; // the other member of the private chat the room grows from
    uint32_t typeOne = 0;
    uint32_t typeTwo = 0;
    uint32_t flags = 0;
};

} // namespace ZAZ
