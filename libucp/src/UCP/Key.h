#pragma once
// UCP::Key: the ids of the key-value entries that recur across packets, with what each carries. An id
// whose meaning depends on the packet (40, and the guest records' values) is written where it is
// read, not here.
#include <cstdint>

namespace UCP::Key {

enum Id : uint32_t {
    ObjectId = 4,           // u64: the object a result names
    TimeStamp = 11,         // u64
    Version = 13,           // u64: the version of the changed object
    FromStamp = 19,         // u64: a page's from time stamp
    Position = 20,          // u64
    Quantity = 21,          // u32: the number of items a page asks for
    ChatId = 22,            // 16-byte chat identifier
    CallId = 37,            // u64
    Status = 49,            // u32
    UserId = 65,            // u64
    PhoneNumber = 71,       // text, or a phone-number group in replies
    Owner = 83,             // u64: the owner's user id
    Url = 85,               // text
    HostNumber = 92,        // text
    OwnNumber = 120,        // text: the number a call is made from
    Intent = 121,           // u32: the kind of a call
    AccessToken = 131,      // text
    PeerNumber = 134,       // text: the number called
    MeetingId = 145,        // u64
    Attendees = 148,        // 16-byte attendee records
    AttendeesVersion = 149, // u64: the new attendees version
    PreviousVersion = 150,  // u64: the attendees version a change was made on
    Attendee = 151,         // one 16-byte attendee record
    AttendeeIds = 152,      // 8-byte user ids
    BridgeId = 153,         // u64
    BridgeKey = 154,        // u64
    Amount = 167,           // u64 in requests, u32 in replies: cents
};

} // namespace UCP::Key
