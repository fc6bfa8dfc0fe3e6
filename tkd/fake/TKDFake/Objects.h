#pragma once
// Typed fake native objects that the fake core hands out (Core::make<T>()): a handle is the
// object's address. Every family's reference-id pair (*_refId / *_getRefId, *_setRefId), its
// reference count (*_addRef, *_release) and its *_setLink (a copy of the link record) work on
// them without a script; the records of messages, users, contacts and meetings come from the
// fields a test fills. Unknown handles keep the fake's defaults.
#include "tkd_api.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace TKDFake {

// The handle of a fake object or string: its address, usable as the handle of any family (a fake
// object stands for whichever native object a test needs).
struct Handle {
    void* address = nullptr;

    template <class H>
    operator H*() const
    {
        return static_cast<H*>(address);
    }
};

struct Object {
    virtual ~Object() = default;

    Handle handle() { return Handle{this}; }
    // A view of text that stays valid as long as the object.
    tkd_EString view(std::string text)
    {
        const std::string& kept = m_texts.emplace_back(std::move(text));
        return tkd_EString{kept.data(), static_cast<int32_t>(kept.size()), 0};
    }
    // The last link record handed to the family's *_setLink, or null.
    template <class L>
    const L* linkAs() const
    {
        return m_link.size() == sizeof(L) ? reinterpret_cast<const L*>(m_link.data()) : nullptr;
    }
    void keepLink(const void* record, size_t size)
    {
        m_link.assign(static_cast<const unsigned char*>(record), static_cast<const unsigned char*>(record) + size);
    }

    std::string kind;
    int32_t refId = -1;
    // Native references: one from making, then *_addRef and *_release.
    int32_t refs = 1;

private:
    std::deque<std::string> m_texts;
    std::vector<unsigned char> m_link;
};

struct Chat : Object {
    static constexpr const char* Kind = "chat";
};

// tkd_zaz_msg_info answers info (its runs from pieces and altPieces when asked for them);
// tkd_zaz_msg_emoji answers emoji by index.
struct Message : Object {
    static constexpr const char* Kind = "msg";
    tkd_zaz_MsgInfo info{};
    std::vector<tkd_zaz_TextPiece> pieces;
    std::vector<tkd_zaz_TextPiece> altPieces;
    std::vector<tkd_zaz_MsgEmoji> emoji;
};

// tkd_zaz_cnt_shortInfo answers info.
struct Contact : Object {
    static constexpr const char* Kind = "cnt";
    tkd_zaz_ShortContactInfo info{};
};

// tkd_zaz_user_info answers info.
struct User : Object {
    static constexpr const char* Kind = "user";
    tkd_zaz_UserInfo info{};
};

// tkd_zaz_mo_info answers info; mo_attendeesCount and mo_attendee the attendees.
struct Meeting : Object {
    static constexpr const char* Kind = "mo";
    tkd_zaz_MeetingInfo info{};
    std::vector<tkd_zaz_MeetingAttendee> attendees;
};

// A client API or web request.
struct Request : Object {
    static constexpr const char* Kind = "request";
};

// Any other native object (lists, filters, search requests, downloaders ...): make<Other>()
// and set its kind.
struct Other : Object {
    static constexpr const char* Kind = "object";
};

} // namespace TKDFake
