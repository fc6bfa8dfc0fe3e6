/*
 * Reads the web API's accounts and sessions through SQL and keeps its own table, chat_accounts,
 * which ties one subscription to one chat user. The constructor creates only that table; the
 * webapi_ tables may be absent, so each path that reads them first looks in sqlite_master. Lookups
 * by token and by id select the same six columns, which accountOf() turns into an Account.
 */
#include "DevService/AccountStore.h"

#include "DevService/Decimal.h"
#include "DevService/WebApi/Crypto.h"

#include <nlohmann/json.hpp>

namespace DevService {

namespace {

// The first row of id, first name, last name, phone, e-mail and avatar URL; none without rows.
std::optional<Account> accountOf(const std::vector<Store::Row>& rows)
{
    if (rows.empty()) return std::nullopt;
    Account a;
    // Columns are taken by position, so both SELECTs that feed this must keep the same column
    // order.
    a.subscriptionId = Store::integer(rows[0][0]);
    a.firstName = Store::text(rows[0][1]);
    a.lastName = Store::text(rows[0][2]);
    a.phone = Store::text(rows[0][3]);
    a.email = Store::text(rows[0][4]);
    a.avatarUrl = Store::text(rows[0][5]);
    return a;
}

} // namespace

AccountStore::AccountStore(Store& store) : m_store(store)
{
    m_store.execScript("CREATE TABLE IF NOT EXISTS chat_accounts(subscription_id INTEGER PRIMARY KEY, "
                       "user_id INTEGER NOT NULL UNIQUE);");
}

bool AccountStore::hasWebApi()
{
    return !m_store.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'webapi_sessions'").empty();
}

std::optional<Account> AccountStore::byChatToken(const std::string& subscriptionId, const std::string& chatToken)
{
    auto id = decimal(subscriptionId);
    // SQLite integers are signed 64-bit, so an id above INT64_MAX would turn negative in the cast
    // below and is refused first; the table check comes last, so a malformed login costs no query.
    if (!id || *id > static_cast<uint64_t>(INT64_MAX) || chatToken.empty() || !hasWebApi()) return std::nullopt;
    auto rows = m_store.query("SELECT s.id, s.first_name, s.last_name, s.phone, s.email, s.avatar_url FROM webapi_sessions w "
                              "JOIN webapi_subscriptions s ON s.id = w.subscription_id "
                              "WHERE w.subscription_id = ? AND w.ws_hash = ? AND w.state = 'active'",
                              {static_cast<int64_t>(*id), WebApi::sha256Hex(chatToken)});
    return accountOf(rows);
}

std::optional<Account> AccountStore::byId(int64_t subscriptionId)
{
    if (!hasWebApi()) return std::nullopt;
    auto rows = m_store.query("SELECT id, first_name, last_name, phone, email, avatar_url FROM webapi_subscriptions WHERE id = ?",
                              {subscriptionId});
    return accountOf(rows);
}

std::optional<uint64_t> AccountStore::chatUser(int64_t subscriptionId)
{
    auto rows = m_store.query("SELECT user_id FROM chat_accounts WHERE subscription_id = ?", {subscriptionId});
    if (rows.empty()) return std::nullopt;
    return static_cast<uint64_t>(Store::integer(rows[0][0]));
}

bool AccountStore::findableByName(uint64_t userId)
{
    const bool hasRules =
        !m_store.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'webapi_access_controls'").empty();
    if (!hasRules) return true;
    auto rows = m_store.query("SELECT c.json FROM chat_accounts a JOIN webapi_access_controls c "
                              "ON c.id = a.subscription_id WHERE a.user_id = ?",
                              {static_cast<int64_t>(userId)});
    if (rows.empty()) return true;
    // Parsing without exceptions turns broken text into a discarded value, which is no object:
    // unreadable rules hide the user, while missing ones leave the user findable.
    const nlohmann::json rules = nlohmann::json::parse(Store::text(rows[0][0]), nullptr, false);
    if (!rules.is_object()) return false;
    const auto summary = rules.find("summary");
    if (summary == rules.end() || !summary->is_object()) return true;
    const auto find = summary->find("find_by_name");
    return find == summary->end() || (find->is_string() && find->get<std::string>() == "allow");
}

void AccountStore::linkChatUser(int64_t subscriptionId, uint64_t userId)
{
    // REPLACE also removes a row that clashes on the UNIQUE user_id: with (1, 10) and (2, 20)
    // stored, linking 1 to 20 leaves just (1, 20).
    m_store.exec("INSERT OR REPLACE INTO chat_accounts(subscription_id, user_id) VALUES(?, ?)",
                 {subscriptionId, static_cast<int64_t>(userId)});
}

} // namespace DevService
