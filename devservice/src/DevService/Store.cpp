#include "DevService/Store.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace DevService {

namespace {

// SQLite's message, and the system's reason behind it when there is one.
std::string reason(sqlite3* db)
{
    if (!db) return "out of memory";
    std::string why = sqlite3_errmsg(db);
    if (int err = sqlite3_system_errno(db)) why += std::string(" (") + std::strerror(err) + ")";
    return why;
}

// Distinct SQL texts kept prepared; past this the cache starts again (texts are the program's own,
// so this is never reached in practice).
constexpr size_t kMaxStatements = 512;

} // namespace

Store::Store(const std::string& path)
{
    // SQLite opens the file on first use: the schema set-up below is what finds a file it cannot open.
    try {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) throw std::runtime_error(reason(m_db));
        if (sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(reason(m_db));
    } catch (const std::runtime_error& e) {
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open store " + path + ": " + e.what());
    }
}

Store::~Store()
{
    for (auto& [sql, st] : m_statements) sqlite3_finalize(st);
    sqlite3_close(m_db);
}

sqlite3_stmt* Store::prepare(const std::string& sql, const std::vector<Value>& params)
{
    sqlite3_stmt* st = nullptr;
    if (auto it = m_statements.find(sql); it != m_statements.end()) {
        st = it->second;
        sqlite3_clear_bindings(st);
    } else {
        if (m_statements.size() >= kMaxStatements) {
            for (auto& [text, old] : m_statements) sqlite3_finalize(old);
            m_statements.clear();
        }
        if (sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw std::runtime_error(std::string("sql prepare: ") + sqlite3_errmsg(m_db));
        }
        m_statements.emplace(sql, st);
    }
    for (size_t i = 0; i < params.size(); ++i) {
        int at = static_cast<int>(i + 1);
        const Value& v = params[i];
        if (std::holds_alternative<std::nullptr_t>(v))
            sqlite3_bind_null(st, at);
        else if (auto* n = std::get_if<int64_t>(&v))
            sqlite3_bind_int64(st, at, *n);
        else if (auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(st, at, *d);
        else {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_blob(st, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    return st;
}

std::vector<Store::Row> Store::query(const std::string& sql, const std::vector<Value>& params)
{
    sqlite3_stmt* st = prepare(sql, params);
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row row;
        int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: row.emplace_back(nullptr); break;
            case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            default: {
                auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
                row.emplace_back(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, c))));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    // Reset at once: a statement left stepped would keep its read transaction open.
    const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_db);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) throw std::runtime_error("sql step: " + error);
    return rows;
}

int Store::exec(const std::string& sql, const std::vector<Value>& params)
{
    query(sql, params);
    return sqlite3_changes(m_db);
}

void Store::execScript(const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string e = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("sql: " + e);
    }
}

int64_t Store::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void Store::transaction(const std::function<void()>& fn)
{
    exec("BEGIN");
    try {
        fn();
    } catch (...) {
        exec("ROLLBACK");
        throw;
    }
    exec("COMMIT");
}

std::string Store::text(const Value& v)
{
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

int64_t Store::integer(const Value& v)
{
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

} // namespace DevService
