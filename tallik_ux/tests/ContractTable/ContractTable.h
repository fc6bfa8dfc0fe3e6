/*
 * Builds a table of named rows, each pairing a function that calls the exports with the exact line
 * it must produce. A test walks rows(), calls run() and compares the result with expected. The
 * lambdas turn handles and numbers into text through flag(), text() and std::to_string, joined in
 * a fixed order, so the position of a wrong character tells which call answered differently. Rows
 * share no objects: a row that needs a string, buffer or set creates its own, which lets them run
 * in any order.
 */
#pragma once
// The contract of the C interface: export calls and the answers every core gives them. The same
// table runs against the real exports (ux_Contract_tests) and against the fake native core
// (tkd_ContractFake_tests), so the fake answers as the core does. A row calls ::tkd_* directly,
// whichever core the test executable links, and renders what it got as one line. Only exports
// the UI binds (ffi_bindings.list) appear: the fake defines no others.
#include "tkd_api.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Contract {

// The row is three pointers. A lambda converts to run only if it captures nothing, so a row has to
// create all it uses inside its body. The string returned by run() is compared with expected by
// content, not by address.
struct Row {
    const char* name;
    std::string (*run)();
    const char* expected;
};

// Copies by length, so no terminator is needed and zero bytes inside are kept: "abc" with len 2
// gives "ab". A null pointer with length 0 gives an empty string, and a negative length counts as
// 0.
inline std::string text(tkd_EString v)
{
    return std::string(v.ptr ? v.ptr : "", v.len > 0 ? static_cast<size_t>(v.len) : 0);
}

// Gives one character per answer, so joined flags keep their places: "1101" means that the third
// check was false.
inline std::string flag(bool b)
{
    return b ? "1" : "0";
}

// The table is built at the first call and lives until the program ends, so the returned reference
// and pointers into its rows stay valid.
inline const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        {"a new string of 5 bytes is 5 zero bytes",
         [] {
             tkd_stdString s = tkd_createStdString(5);
             const tkd_EString v = tkd_stdStringVal(s.handle);
             // The length is tested first, because && then keeps memcmp from reading five bytes of
             // a shorter string.
             const bool zero = v.len == 5 && std::memcmp(v.ptr, "\0\0\0\0\0", 5) == 0;
             // The data pointer given at creation must be the one a later read returns: both name
             // the same storage.
             return flag(s.handle != nullptr) + flag(s.data == v.ptr) + flag(zero);
         },
         "111"},
        {"resizing a string keeps its first bytes",
         [] {
             tkd_stdString s = tkd_createStdString(0);
             // The string starts with no bytes, so the copy goes through the pointer that the
             // resize to 3 returns. Shrinking to 2 afterwards must leave "ab".
             std::memcpy(tkd_stdStringSetSize(s.handle, 3), "abc", 3);
             tkd_stdStringSetSize(s.handle, 2);
             return text(tkd_stdStringVal(s.handle));
         },
         "ab"},
        {"a negative size makes no string",
         [] {
             const tkd_stdString s = tkd_createStdString(-1);
             return flag(s.data != nullptr) + flag(s.handle != nullptr);
         },
         "00"},
        {"a null string reads empty and cannot be resized",
         [] {
             const tkd_EString v = tkd_stdStringVal(nullptr);
             // Null pointer, length 0 and a refused resize give "0", "0" and "0". The refusal is a
             // null pointer, which a caller has to test before writing.
             return flag(v.ptr != nullptr) + std::to_string(v.len) + flag(tkd_stdStringSetSize(nullptr, 4) != nullptr);
         },
         "000"},
        {"a buffer of 4 bytes has bytes, one of 0 bytes has none",
         [] {
             const tkd_stdBuffer four = tkd_createBuffer(4);
             const tkd_stdBuffer none = tkd_createBuffer(0);
             // Size 0 differs from a failure: data is null but the handle is not, hence "11" for
             // four bytes and "01" for none. The empty buffer therefore has a handle to destroy
             // too.
             const std::string out = flag(four.data != nullptr) + flag(four.handle != nullptr) +
                                     flag(none.data != nullptr) + flag(none.handle != nullptr);
             tkd_destroyBuffer(four.handle);
             tkd_destroyBuffer(none.handle);
             // Destroying null has no answer to render; the row requires that the call returns.
             tkd_destroyBuffer(nullptr);
             return out;
         },
         "1101"},
        {"a negative size makes no buffer",
         [] {
             // Unlike size 0 above, a negative size gives no handle either.
             const tkd_stdBuffer b = tkd_createBuffer(-1);
             return flag(b.data != nullptr) + flag(b.handle != nullptr);
         },
         "00"},
        {"a null application error has no title and no message",
         [] { return "[" + text(tkd_err_title(nullptr)) + "][" + text(tkd_err_message(nullptr)) + "]"; }, "[][]"},
        {"a null client error is type 0, code 0, without a message",
         [] {
             // The blank keeps type and code apart, as both are numbers of any width, and the
             // brackets make an empty message visible.
             return std::to_string(tkd_zaz_error_type(nullptr)) + " " + std::to_string(tkd_zaz_error_code(nullptr)) +
                    " [" + text(tkd_zaz_error_message(nullptr)) + "]";
         },
         "0 0 []"},
        {"a null chat answers nothing",
         [] {
             return "[" + text(tkd_zaz_chat_title(nullptr)) + "] " +
                    std::to_string(tkd_zaz_chat_membersCount(nullptr)) + " " +
                    flag(tkd_zaz_chat_lastMessage(nullptr) != nullptr) + " " +
                    std::to_string(tkd_zaz_chat_peerUID(nullptr));
         },
         "[] 0 0 0"},
        {"a null message answers nothing",
         [] {
             // The record comes back by value, so a null message still yields one that can be
             // read: time 0 and text length 0.
             const tkd_zaz_MsgInfo info = tkd_zaz_msg_info(nullptr, 1);
             return std::to_string(info.ts) + " " + std::to_string(info.text.len) + " " +
                    flag(tkd_zaz_msg_next(nullptr) != nullptr) + flag(tkd_zaz_msg_prev(nullptr) != nullptr) + " " +
                    std::to_string(tkd_zaz_msg_addRef(nullptr)) + " " + std::to_string(tkd_zaz_msg_release(nullptr));
         },
         "0 0 00 0 0"},
        {"null lists find nothing",
         [] {
             // The ids passed are not zero, so an empty answer is due to the null list and not to
             // an empty key.
             return flag(tkd_zaz_ul_findUser(nullptr, 7) != nullptr) +
                    flag(tkd_zaz_cnl_findByUID(nullptr, 7, 1) != nullptr) +
                    flag(tkd_zaz_chl_startPrivateChat(nullptr, 7) != nullptr) +
                    std::to_string(tkd_zaz_chat_getRefId(nullptr));
         },
         "0000"},
        {"a null user, contact and meeting have empty records",
         [] {
             const tkd_zaz_UserInfo u = tkd_zaz_user_info(nullptr);
             const tkd_zaz_ShortContactInfo c = tkd_zaz_cnt_shortInfo(nullptr, nullptr);
             const tkd_zaz_MeetingInfo m = tkd_zaz_mo_info(nullptr);
             // Each pair is an id and the length of a name or title, giving "00" for each of the
             // three records.
             return std::to_string(u.uid) + std::to_string(u.name.len) + " " + std::to_string(c.id) +
                    std::to_string(c.name.len) + " " + std::to_string(m.id) + std::to_string(m.title.len);
         },
         "00 00 00"},
        {"a null request is neither loading nor ready",
         [] {
             // Comparing with 0 turns any non-zero answer into "1", so the row does not depend on
             // which true value a core returns.
             return flag(tkd_zaz_msr_isLoading(nullptr) != 0) + flag(tkd_zaz_sr_isReady(nullptr) != 0) +
                    std::to_string(tkd_zaz_sr_foundMessageTS(nullptr));
         },
         "000"},
        {"a user-id set and a chat create-info are handed out and destroyed",
         [] {
             tkd_zaz_uidset* set = tkd_zaz_createUIDSSet();
             tkd_zaz_addUID2Set(set, 5);
             tkd_zaz_chatci* info = tkd_zaz_chatci_create();
             tkd_zaz_chatci_addUID(info, 5);
             // What can be seen from outside is that both handles exist. The two adds return
             // nothing used here, they just have to work on a fresh object.
             const std::string out = flag(set != nullptr) + flag(info != nullptr);
             tkd_zaz_destroyUIDSSet(set);
             tkd_zaz_chatci_destroy(info);
             tkd_zaz_destroyUIDSSet(nullptr);
             tkd_zaz_chatci_destroy(nullptr);
             return out;
         },
         "11"},
        {"a null call bridge and call list answer zero records",
         [] {
             const tkd_csb_CallSessionState st = tkd_csb_sessionState(nullptr);
             const tkd_csb_ParticipantInfo p = tkd_csb_participantInfo(nullptr, 0);
             const tkd_csb_CallPeerInfo peer = tkd_csb_peerInfo(nullptr);
             // The five groups are the session state, participant 0, the peer, the participant
             // count with the session id, and the call list. An index of 0 into a null list is
             // answered with a zero record or null.
             return std::to_string(st.status) + std::to_string(st.sessionFlags) + " " +
                    std::to_string(p.participantId) + flag(p.displayName.ptr != nullptr) + " " +
                    std::to_string(peer.uid) + std::to_string(peer.name.len) + " " +
                    std::to_string(tkd_csb_participantsCount(nullptr)) + std::to_string(tkd_csb_sessionId(nullptr)) +
                    " " + std::to_string(tkd_csl_callsCount(nullptr)) + flag(tkd_csl_call(nullptr, 0) != nullptr);
         },
         "00 00 00 00 00"},
        {"a null participant has the zero record",
         [] {
             const tkd_csb_ParticipantInfo p = tkd_cp_info(nullptr);
             return std::to_string(p.callId) + std::to_string(p.memberId) + std::to_string(p.numberValue.len);
         },
         "000"},
        {"a call-peer record is made and destroyed, null destroys nothing",
         [] {
             tkd_cpi* peer = tkd_cpi_create();
             // The uid is set but not read back, so the answer covers creation alone.
             tkd_cpi_setUID(peer, 9);
             const std::string out = flag(peer != nullptr);
             tkd_cpi_destroy(peer);
             tkd_cpi_destroy(nullptr);
             return out;
         },
         "1"},
        {"a null display-capture bridge answers zero records",
         [] {
             const tkd_dcb_MonitorInfo m = tkd_dcb_monitorInfo(nullptr, 0);
             const tkd_dcb_SharedItemInfo s = tkd_dcb_sharedItem(nullptr, 0, 0);
             // These three calls have no result; they are here because they must accept null as
             // the reading calls do.
             tkd_dcb_selectMonitor(nullptr, 1);
             tkd_dcb_togleSharedItem(nullptr, 1);
             tkd_dcb_destroy(nullptr);
             // The groups are three fields of the monitor, three of the shared item, then five
             // single answers, which makes "000 000 00000".
             return std::to_string(m.width) + std::to_string(m.textureId) + flag(m.name.ptr != nullptr) + " " +
                    std::to_string(s.itemId) + std::to_string(s.selected) + flag(s.name.ptr != nullptr) + " " +
                    std::to_string(tkd_dcb_monitorsCount(nullptr)) +
                    std::to_string(tkd_dcb_sharedItemsCount(nullptr, 0)) +
                    std::to_string(tkd_dcb_refreshPreview(nullptr)) +
                    std::to_string(tkd_dcb_isSelectNewWindows(nullptr)) + std::to_string(tkd_dcb_refId(nullptr));
         },
         "000 000 00000"},
        {"a null video view answers zero records",
         [] {
             const tkd_cvv_SlotInfo slot = tkd_cvv_slotsInfo(nullptr, 0);
             const tkd_cvv_SlotInfo share = tkd_cvv_ssSlotInfo(nullptr);
             const tkd_cvv_Rect rect = tkd_cvv_ssVisibleRect(nullptr);
             const tkd_cvv_CursorShapeInfo cursor = tkd_cvv_cursorShapeInfo(nullptr);
             tkd_cvv_destroy(nullptr);
             // Creating a view from null gives no view at all, whereas the calls on a null view
             // give zero records, a zero refresh result and a zero count.
             return flag(tkd_cvv_create(nullptr) != nullptr) + std::to_string(tkd_cvv_refresh(nullptr)) +
                    std::to_string(tkd_cvv_slotsCount(nullptr)) + " " + std::to_string(slot.textureId) +
                    std::to_string(slot.callId) + std::to_string(slot.width) + std::to_string(share.textureId) +
                    std::to_string(share.callId) + " " + std::to_string(rect.x) + std::to_string(rect.width) + " " +
                    flag(cursor.data != nullptr) + std::to_string(cursor.size) + " " +
                    std::to_string(tkd_cvv_nextCursorPos(nullptr));
         },
         "000 00000 00 00 0"},
        {"without an application the facts are empty",
         [] { return "[" + text(tkd_appDir()) + "][" + text(tkd_exeDir()) + "][" + text(tkd_apiURL()) + "]"; },
         "[][][]"},
    };
    return table;
}

} // namespace Contract
