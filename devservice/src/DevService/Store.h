#pragma once
// DevService::Store: the service's SQLite store. Every statement binds its values; no text from a
// request is ever pasted into SQL. Statements are prepared once per SQL text and kept (a bounded
// cache), then reset and bound again at each use. Thread: the server's I/O thread only (one
// connection).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace DevService {

class Store {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;
    using Row = std::vector<Value>;

    // Opens (creating when missing) the database file; ":memory:" for a throw-away store.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs a statement with bound parameters (?1, ?2, … or ?); returns the rows it produced.
    std::vector<Row> query(const std::string& sql, const std::vector<Value>& params = {});
    // Runs a statement; returns the number of rows changed.
    int exec(const std::string& sql, const std::vector<Value>& params = {});
    // Runs several statements without parameters (schema set-up).
    void execScript(const std::string& sql);
    int64_t lastInsertId() const;
    // Runs fn inside one transaction; rolled back when fn throws.
    void transaction(const std::function<void()>& fn);

    static std::string text(const Value& v);
    static int64_t integer(const Value& v);

private:
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<Value>& params);
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

} // namespace DevService
