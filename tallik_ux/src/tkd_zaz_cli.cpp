// Exports of the communications client, the conference window's client, the connect info and the
// client's error records.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/Call/UxCSListUsers.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKE/UI/UserSession.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UxClient.h"
#include "ZAZ/UxClient2.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UxNLCache.h"
#include "ZAZ/UxUsersList.h"
#include "ZAZ/UI/Numbers/ANLCache.h"


using TKD::guarded;
using ZAZ::UxClient;

namespace {

// Resolves a client handle for the exports below. The result is a reference, so they call straight
// through it; the string is the label passed along with the handle.
UxClient& clientOf(tkd_zaz_cli* client)
{
    return TKD::objectOf<UxClient>(client, "client");
}

// Returns the address of a resolved reference. The attachment calls therefore hand the client a
// pointer to a message and need no null test of their own.
ZAZ::UI::AMessage* messageOf(tkd_zaz_msg* message)
{
    return &TKD::objectOf<ZAZ::UI::AMessage>(message, "message");
}

ZAZ::UxClient2& client2Of(tkd_zaz_cli2* client)
{
    return TKD::objectOf<ZAZ::UxClient2>(client, "client2");
}

ZAZ::ClientConnectInfo& infoOf(tkd_zaz_cci* info)
{
    return TKD::objectOf<ZAZ::ClientConnectInfo>(info, "connect info");
}

} // namespace

// Builds a client and hands it to the caller, who ends it with tkd_zaz_cli_destroy. The export is
// noexcept, and an exception leaving a noexcept function ends the process through std::terminate,
// so everything that can throw, the allocation included, stays inside the guarded lambda. The
// session may be absent: it is looked up with objectOrNull.
tkd_zaz_cli* tkd_zaz_cli_create(const tkd_zaz_ClientLink* link, tkd_us* session) noexcept
{
    return TKD::handleOf<tkd_zaz_cli>(guarded<void*>(__func__, [&]() -> void* {
        auto client = std::make_unique<UxClient>(TKD::objectOrNull<TKE::UI::UserSession>(session));
        // The link goes in before init, so that whatever init does already finds it in place. A
        // null link leaves the client as constructed.
        if (link) client->setLink(*link);
        client->init(0);
        // Ownership leaves the unique_ptr only after init has returned. If setLink or init throws,
        // the half-prepared client is deleted on the way out and no handle is given away.
        return client.release();
    }));
}

void tkd_zaz_cli_destroy(tkd_zaz_cli* client) noexcept
{
    guarded<void>(__func__, [&] {
        // A null handle ends here, before any of the calls that need a live client.
        if (!client) return;
        UxClient* c = TKD::objectOrNull<UxClient>(client);
        // The order matters: the session is cleared and the client shut down while the object is
        // still whole, and only then is it deleted. The handle must not be used afterwards.
        c->clearSession();
        c->shutdown();
        delete c;
    });
}

void tkd_zaz_cli_setLink(tkd_zaz_cli* client, const tkd_zaz_ClientLink* link) noexcept
{
    guarded<void>(__func__, [&] {
        // A null link is ignored and keeps the current one; it does not remove it. In that case
        // the client handle is not even looked up.
        if (link) clientOf(client).setLink(*link);
    });
}

void tkd_zaz_cli_connect(tkd_zaz_cli* client, tkd_zaz_cci* connectInfo) noexcept
{
    // The client has to be there, but the connect info goes through objectOrNull, so connectWith
    // must be ready for a null pointer.
    guarded<void>(__func__,
                  [&] { clientOf(client).connectWith(TKD::objectOrNull<ZAZ::ClientConnectInfo>(connectInfo)); });
}

void tkd_zaz_cli_disconnect(tkd_zaz_cli* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).disconnect(); });
}

void tkd_zaz_cli_forceReconnect(tkd_zaz_cli* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).forceReconnect(); });
}

void tkd_zaz_cli_requestTokenRefresh(tkd_zaz_cli* client) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).requestAccessTokenRefresh(); });
}

int32_t tkd_zaz_cli_isReady(tkd_zaz_cli* client) noexcept
{
    // Booleans cross the C interface as int32_t, with 1 for true and 0 for false.
    return guarded<int32_t>(__func__, [&] { return clientOf(client).isReady() ? 1 : 0; });
}

uint64_t tkd_zaz_cli_myUID(tkd_zaz_cli* client) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return clientOf(client).ownUid(); });
}

tkd_zaz_net* tkd_zaz_cli_netClient(tkd_zaz_cli* client) noexcept
{
    return TKD::handleOf<tkd_zaz_net>(guarded<void*>(__func__,
                                                     [&]() -> void* { return clientOf(client).netClient(); }));
}

tkd_zaz_per* tkd_zaz_cli_persona(tkd_zaz_cli* client, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_per>(guarded<void*>(__func__,
                                                     [&]() -> void* { return clientOf(client).persona(userId); }));
}

tkd_zaz_pnm* tkd_zaz_cli_pnm(tkd_zaz_cli* client) noexcept
{
    return TKD::handleOf<tkd_zaz_pnm>(guarded<void*>(__func__, [&]() -> void* { return clientOf(client).pnm(); }));
}

// Gives the main persona's users list a view of the call window's list. It works only when that
// persona exists and its list is a ZAZ::UxUsersList; otherwise a line is logged and nothing
// changes.
void tkd_zaz_cli_setCSList(tkd_zaz_cli* client, tkd_csl* callSessionList) noexcept
{
    guarded<void>(__func__, [&] {
        ZAZ::UI::APersona* main = clientOf(client).mainPersona();
        // The conditional keeps usersList() from being called on a missing persona. The
        // dynamic_cast gives null for a users list of another class, so one test below covers both
        // cases.
        auto* users = main ? dynamic_cast<ZAZ::UxUsersList*>(main->usersList()) : nullptr;
        if (!users) {
            LOG_PNC("tkd_zaz_cli_setCSList: the main persona has no users list");
            return;
        }
        // The handle is the window's call list; the users list holds its own adapter over it.
        auto* list = TKD::objectOrNull<TKD::Call::UxCSList>(callSessionList);
        // Stays empty for a null call list, so setCSList then receives a null pointer rather than
        // an adapter over nothing.
        ZAZ::CallSessionList::Ptr adapter;
        if (list) adapter = ZAZ::CallSessionList::Ptr::adopt(new TKD::Call::UxCSListUsers(list));
        // The local Ptr gives up its hold when the lambda ends. The adapter lives on only through
        // the reference that the users list takes during this call.
        users->setCSList(adapter.get());
    });
}

tkd_zaz_NLCEntry tkd_zaz_cli_getNLCEntry(tkd_zaz_cli* client, tkd_string* number) noexcept
{
    // Both a client without a number cache and a number without an entry give a value-initialised
    // record, so the caller can't tell the two cases apart.
    return guarded<tkd_zaz_NLCEntry>(__func__, [&]() -> tkd_zaz_NLCEntry {
        ZAZ::UI::ANLCache* cache = clientOf(client).nlCache();
        if (!cache) return tkd_zaz_NLCEntry{};
        // The text is kept in a named string because the slice below is built from its pointer and
        // length; the string must outlive the lookup.
        const std::string text = TKD::textOf(number);
        ZAZ::UI::NLCEntry* entry = cache->getEntry(Utils::StrSlice(text.data(), text.size()));
        return entry ? ZAZ::UxNLCache::record(*entry) : tkd_zaz_NLCEntry{};
    });
}

tkd_zaz_chat* tkd_zaz_cli_privateChat(tkd_zaz_cli* client, uint64_t personaId, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_chat>(guarded<void*>(__func__, [&]() -> void* {
        return clientOf(client).privateChat(personaId, userId);
    }));
}

tkd_zaz_chat* tkd_zaz_cli_findUserChat(tkd_zaz_cli* client, tkd_string* chatId) noexcept
{
    return TKD::handleOf<tkd_zaz_chat>(guarded<void*>(__func__, [&]() -> void* {
        return clientOf(client).findUserChat(TKD::textOf(chatId));
    }));
}

// The message is resolved here, while the index is handed on exactly as received, sign included.
// The upload, open, save and drag calls below treat their index the same way.
tkd_zaz_DownloaderInfo tkd_zaz_cli_downloaderInfo(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) noexcept
{
    return guarded<tkd_zaz_DownloaderInfo>(__func__,
                                           [&] { return clientOf(client).downloaderInfo(messageOf(message), index); });
}

tkd_zaz_UploaderInfo tkd_zaz_cli_uploaderInfo(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) noexcept
{
    return guarded<tkd_zaz_UploaderInfo>(__func__,
                                         [&] { return clientOf(client).uploaderInfo(messageOf(message), index); });
}

void tkd_zaz_cli_openAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).openAttachment(messageOf(message), index); });
}

void tkd_zaz_cli_saveAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index, tkd_string* path) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).saveAttachment(messageOf(message), index, TKD::textOf(path)); });
}

void tkd_zaz_cli_tryStartDragAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) noexcept
{
    guarded<void>(__func__, [&] { clientOf(client).tryStartDragAttachment(messageOf(message), index); });
}

tkd_zaz_cli2* tkd_zaz_cli2_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_cli2>(guarded<void*>(__func__, []() -> void* { return ZAZ::UxClient2::create(); }));
}

// Finds the contacts list of one persona. User id 0 stands for the main persona: 0 goes to
// mainPersona(), while 42 goes to findPersona(42).
tkd_zaz_cnl* tkd_zaz_cli2_contacts(tkd_zaz_cli2* client2, uint64_t userId) noexcept
{
    return TKD::handleOf<tkd_zaz_cnl>(guarded<void*>(__func__, [&]() -> void* {
        ZAZ::UxClient2& c = client2Of(client2);
        ZAZ::UI::BasePersona* persona = userId == 0 ? c.mainPersona() : c.findPersona(userId);
        // A persona that was not found gives a null handle, so callers have to test the result
        // before using the list.
        return persona ? persona->contactsList() : nullptr;
    }));
}

tkd_zaz_net* tkd_zaz_cli2_netClient(tkd_zaz_cli2* client2) noexcept
{
    return TKD::handleOf<tkd_zaz_net>(guarded<void*>(__func__,
                                                     [&]() -> void* { return client2Of(client2).netClient(); }));
}

// Makes a connect info that the caller owns and frees with tkd_zaz_cci_destroy. The flag and the
// options get their values here because the swap calls below reach only the url, the login and the
// token.
tkd_zaz_cci* tkd_zaz_cci_create(void) noexcept
{
    return TKD::handleOf<tkd_zaz_cci>(guarded<void*>(__func__, []() -> void* {
        auto* info = new ZAZ::ClientConnectInfo();
        info->connectFlag = 1;
        info->options = 13;
        return info;
    }));
}

void tkd_zaz_cci_destroy(tkd_zaz_cci* connectInfo) noexcept
{
    // Deleting a null pointer does nothing, so this lookup may yield null, unlike the one in
    // infoOf.
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<ZAZ::ClientConnectInfo>(connectInfo); });
}

// Exchanges the field with the caller's string instead of assigning it. The string object stays
// with the caller, but its contents are no longer what was passed in; the login and token calls
// work the same way.
void tkd_zaz_cci_swapURL(tkd_zaz_cci* connectInfo, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).url, text); });
}

void tkd_zaz_cci_swapLogin(tkd_zaz_cci* connectInfo, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).login, text); });
}

void tkd_zaz_cci_swapToken(tkd_zaz_cci* connectInfo, tkd_string* text) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(infoOf(connectInfo).token, text); });
}

// Mind the names: this returns the record's code field, while tkd_zaz_error_code returns its
// reason field. A null error gives 0, so 0 alone does not prove that a record was there.
uint32_t tkd_zaz_error_type(tkd_zaz_error* error) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return error ? TKD::objectOrNull<ZAZ::Error>(error)->code : 0u; });
}

// Returns the reason field converted to a signed 32-bit number, or 0 for a null error. The
// record's code field is read with tkd_zaz_error_type.
int32_t tkd_zaz_error_code(tkd_zaz_error* error) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        return error ? static_cast<int32_t>(TKD::objectOrNull<ZAZ::Error>(error)->reason) : 0;
    });
}

// The text comes from the error record itself, not from a string supplied by the caller. A null
// error gives a value-initialised tkd_EString.
tkd_EString tkd_zaz_error_message(tkd_zaz_error* error) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        return error ? TKD::view(TKD::objectOrNull<ZAZ::Error>(error)->text) : tkd_EString{};
    });
}
