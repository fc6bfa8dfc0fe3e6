#pragma once
// TestSupport::LogCapture: while it lives, a logger of its own keeps every record, so tests can
// check what was logged (and nothing reaches standard output).
#include "Log/Handler.h"
#include "Log/Levels.h"
#include "Log/Logger.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class LogCapture {
public:
    struct Record {
        uint32_t level;
        std::string file;
        std::string text;
    };

    explicit LogCapture(uint32_t mask = 0xFFFFFFFFu) : m_logger(std::make_unique<Log::Logger>())
    {
        m_logger->setRepeatSuppression(false);
        auto* h = new Sink(m_records);
        h->setMask(mask);
        m_logger->addHandler(h);
    }

    const std::vector<Record>& records() const { return m_records; }
    void clear() { m_records.clear(); }
    // Every text, each followed by a line feed.
    std::string lines() const
    {
        std::string out;
        for (const Record& r : m_records) out += r.text + '\n';
        return out;
    }
    // The texts logged since the last take().
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        for (Record& r : m_records) out.push_back(std::move(r.text));
        m_records.clear();
        return out;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Record& r : m_records) out.push_back(r.text);
        return out;
    }
    bool has(const std::string& text) const { return count(text) > 0; }
    // Records whose text is exactly text.
    size_t count(const std::string& text) const
    {
        size_t n = 0;
        for (const Record& r : m_records) n += r.text == text;
        return n;
    }
    // Records whose text contains part.
    size_t countContaining(const std::string& part) const
    {
        size_t n = 0;
        for (const Record& r : m_records) n += r.text.find(part) != std::string::npos;
        return n;
    }
    // Texts of the records at a level.
    std::vector<std::string> texts(uint32_t level) const
    {
        std::vector<std::string> out;
        for (const Record& r : m_records)
            if (r.level == level) out.push_back(r.text);
        return out;
    }

private:
    class Sink : public Log::Handler {
    public:
        explicit Sink(std::vector<Record>& out) : Log::Handler("capture"), m_out(out) {}
        void write(uint32_t level, const char* file, int, Utils::StrSlice text) override
        {
            m_out.push_back({level, file ? file : "", text.str()});
        }

    private:
        std::vector<Record>& m_out;
    };

    std::vector<Record> m_records;
    std::unique_ptr<Log::Logger> m_logger;
};

} // namespace TestSupport
