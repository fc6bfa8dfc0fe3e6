/*
 * Stores one JSON document per pair of area and owner in a table that all areas share; the area
 * given at construction keeps their rows apart. Owner ids are cast to SQLite's signed integers on
 * the way in and back on the way out.
 */
#include "DevService/Chat/AreaState.h"

namespace DevService::Chat {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_area_state(
  area TEXT NOT NULL, owner INTEGER NOT NULL, doc TEXT NOT NULL, PRIMARY KEY(area, owner));
)";

} // namespace

AreaState::AreaState(Store& store, std::string area) : m_store(store), m_area(std::move(area))
{
    m_store.execScript(kSchema);
}

nlohmann::json AreaState::load(uint64_t owner)
{
    const auto rows = m_store.query("SELECT doc FROM chat_area_state WHERE area = ? AND owner = ?",
                                    {m_area, static_cast<int64_t>(owner)});
    if (rows.empty()) return nlohmann::json::object();
    // Text that does not parse comes back as a discarded value, not an exception, so callers test
    // is_object() first.
    return nlohmann::json::parse(Store::text(rows[0][0]), nullptr, false);
}

void AreaState::save(uint64_t owner, const nlohmann::json& doc)
{
    // The new document replaces the old one whole; nothing is merged.
    m_store.exec("INSERT INTO chat_area_state(area, owner, doc) VALUES(?, ?, ?) "
                 "ON CONFLICT(area, owner) DO UPDATE SET doc = excluded.doc",
                 {m_area, static_cast<int64_t>(owner), doc.dump()});
}

std::vector<uint64_t> AreaState::owners()
{
    std::vector<uint64_t> out;
    for (const auto& r : m_store.query("SELECT owner FROM chat_area_state WHERE area = ? ORDER BY owner", {m_area}))
        out.push_back(static_cast<uint64_t>(Store::integer(r[0])));
    return out;
}

} // namespace DevService::Chat
