#include "TKE/SecretServiceStore.h"

#include "Log/Log.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace TKE {

namespace {

constexpr int kBusTimeoutMs = 1000;

const SecretSchema* schema()
{
    static const SecretSchema s = {"net.tallik.Tokens",
                                   SECRET_SCHEMA_NONE,
                                   {
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                   },
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

void logError(const char* what, GError* error)
{
    LOG_WRN("TKE:: secret service %s failed: %s", what, error ? error->message : "unknown");
    if (error) g_error_free(error);
}

// Whether a session bus can be reached without starting one: a bus address, else the per-user
// socket. Without either, the library's bus lookup would fork the process to autolaunch a bus.
bool busKnown()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Whether the session bus is reachable and the secret service's name has an owner (no activation).
bool serviceOwned()
{
    if (!busKnown()) return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, &error);
    bool owned = false;
    if (reply) {
        gboolean value = FALSE;
        g_variant_get(reply, "(b)", &value);
        owned = value;
        g_variant_unref(reply);
    } else if (error) {
        g_error_free(error);
    }
    g_object_unref(bus);
    return owned;
}

bool storeOne(const std::string& account, const char* kind, const std::string& value)
{
    GError* error = nullptr;
    if (value.empty()) {
        secret_password_clear_sync(schema(), nullptr, &error, "account", account.c_str(), "kind", kind, nullptr);
        if (error) {
            logError("clear", error);
            return false;
        }
        return true;
    }
    std::string label = std::string("Tallik ") + kind;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                             &error, "account", account.c_str(), "kind", kind, nullptr);
    if (!ok) {
        logError("store", error);
        return false;
    }
    return true;
}

bool lookupOne(const std::string& account, const char* kind, std::string& out, bool& found)
{
    GError* error = nullptr;
    gchar* value =
        secret_password_lookup_sync(schema(), nullptr, &error, "account", account.c_str(), "kind", kind, nullptr);
    if (error) {
        logError("lookup", error);
        return false;
    }
    if (value) {
        out = value;
        found = true;
        secret_password_free(value);
    } else {
        out.clear();
    }
    return true;
}

} // namespace

bool SecretServiceStore::available()
{
    if (!serviceOwned()) return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION |
                                                                                     SECRET_SERVICE_LOAD_COLLECTIONS),
                                                     nullptr, &error);
    if (!service) {
        logError("connect", error);
        return false;
    }
    // A locked default collection would ask the user: treat it as not available.
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    bool usable = collection && !secret_collection_get_locked(collection);
    if (collection) g_object_unref(collection);
    if (error) g_error_free(error);
    g_object_unref(service);
    return usable;
}

bool SecretServiceStore::load(const std::string& account, Tokens& out)
{
    if (!busKnown()) {
        LOG_WRN("TKE:: secret service lookup failed: no session bus");
        return false;
    }
    bool found = false;
    Tokens t;
    if (!lookupOne(account, "ws_token", t.wsToken, found) ||
        !lookupOne(account, "access_token", t.accessToken, found) ||
        !lookupOne(account, "refresh_token", t.refreshToken, found))
        return false;
    if (found) out = std::move(t);
    return found;
}

bool SecretServiceStore::store(const std::string& account, const Tokens& tokens)
{
    if (!busKnown()) {
        LOG_WRN("TKE:: secret service store failed: no session bus");
        return false;
    }
    return storeOne(account, "ws_token", tokens.wsToken) && storeOne(account, "access_token", tokens.accessToken) &&
           storeOne(account, "refresh_token", tokens.refreshToken);
}

} // namespace TKE
