// Parses the sample JSON documents into a document tree and writes the tree back as compact
// text, with our reader and writer and with RapidJSON (DOM), nlohmann-json and simdjson (DOM).
// Ours keeps every number as its text; RapidJSON parses a second time with numbers kept as strings
// (kParseNumbersAsStringsFlag), the like work.
// Bytes processed are the sample's size, for parsing and for writing alike. Each parse case also
// reports peak_MB: the most heap bytes in use at once while one parse builds its tree (with the
// tree itself), counted by HeapPeak on a fresh thread, and B_per_node: that peak divided by the
// document's nodes (every object, array and scalar; member names are not nodes of their own).
// ManyKeys parses one generated object with N members in no particular key order. The 1,000,000
// members are parsed twice: first in the process (ManyKeysFirst, before any other case has used the
// heap) and after every other case, whose parsers left the heap fragmented.
// Contenders of a case run interleaved in rounds (support/Rounds.h): <case>/<contender>/round:<n>.
#include "support/Rounds.h"
#include "TestSupport/TestPaths.h"

#include "HeapPeak.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "TestSupport/JsonRoot.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDocs[] = {"twitter", "citm_catalog", "canada", "mesh", "numbers"};
constexpr int kDocCount = int(sizeof(kDocs) / sizeof(kDocs[0]));

std::string readSample(const char* name)
{
    std::ifstream in(std::string(TK_TESTDATA_DIR) + "/json/" + name + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (ss.str().empty()) throw std::runtime_error(std::string("sample file missing: ") + name);
    return ss.str();
}

const std::string& sample(int which)
{
    static std::string texts[kDocCount];
    if (texts[which].empty()) texts[which] = readSample(kDocs[which]);
    return texts[which];
}

// One object of n members "k<16 hex digits>": <i>, the keys in hash order.
const std::string& manyKeys(int64_t n)
{
    static std::map<int64_t, std::string> texts;
    std::string& t = texts[n];
    if (t.empty()) {
        t.push_back('{');
        uint64_t x = 0x9E3779B97F4A7C15ull;
        char buf[64];
        for (int64_t i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            int len = std::snprintf(buf, sizeof(buf), "%s\"k%016llx\":%lld", i ? "," : "",
                                    static_cast<unsigned long long>(x), static_cast<long long>(i));
            t.append(buf, size_t(len));
        }
        t.push_back('}');
    }
    return t;
}

using OurTree = TestSupport::JsonRoot;

// Peak heap of one parse, measured once per library and text.
double peakMB(const std::string& key, const std::function<void()>& parse)
{
    static std::map<std::string, double> peaks;
    auto it = peaks.find(key);
    if (it == peaks.end()) it = peaks.emplace(key, double(HeapPeak::measure(parse)) / 1e6).first;
    return it->second;
}

// Objects, arrays and scalars of a document, counted once per text.
size_t countNodes(const rapidjson::Value& v)
{
    size_t n = 1;
    if (v.IsObject())
        for (const auto& m : v.GetObject()) n += countNodes(m.value);
    else if (v.IsArray())
        for (const auto& e : v.GetArray()) n += countNodes(e);
    return n;
}

size_t nodesOf(const std::string& text)
{
    static std::map<std::string, size_t> counts;
    auto it = counts.find(text);
    if (it == counts.end()) {
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        it = counts.emplace(text, countNodes(d)).first;
    }
    return it->second;
}

// Sets peak_MB and B_per_node.
void reportPeak(benchmark::State& state, const std::string& text, double mb)
{
    state.counters["peak_MB"] = mb;
    state.counters["B_per_node"] = mb * 1e6 / double(nodesOf(text));
}

void label(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void labelDoc(benchmark::State& state)
{
    state.SetLabel(kDocs[state.range(0)]);
    label(state, sample(int(state.range(0))));
}

// ---- Parse into a tree ----

void parseTallik(benchmark::State& state, const std::string& text, const std::string& key)
{
    for (auto _ : state) {
        OurTree tree;
        tree.parse(text);
        benchmark::DoNotOptimize(tree.size());
    }
    reportPeak(state, text, peakMB("ours " + key, [&] {
                   OurTree tree;
                   tree.parse(text);
               }));
}

// flags: rapidjson::kParseNumbersAsStringsFlag keeps number texts as ours does, instead of
// converting them.
template <unsigned flags = rapidjson::kParseDefaultFlags>
void parseRapidJSON(benchmark::State& state, const std::string& text, const std::string& key)
{
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse<flags>(text.data(), text.size());
        if (d.HasParseError()) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(d.IsObject());
    }
    reportPeak(state, text, peakMB("rapidjson " + std::to_string(flags) + " " + key, [&] {
                   rapidjson::Document d;
                   d.Parse<flags>(text.data(), text.size());
               }));
}

void Parse_Tallik(benchmark::State& state)
{
    parseTallik(state, sample(int(state.range(0))), kDocs[state.range(0)]);
    labelDoc(state);
}

void Parse_RapidJSON(benchmark::State& state)
{
    parseRapidJSON(state, sample(int(state.range(0))), kDocs[state.range(0)]);
    labelDoc(state);
}

void Parse_RapidJSONNumbersAsStrings(benchmark::State& state)
{
    parseRapidJSON<rapidjson::kParseNumbersAsStringsFlag>(state, sample(int(state.range(0))), kDocs[state.range(0)]);
    labelDoc(state);
}

void Parse_Nlohmann(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j.size());
    }
    state.counters["peak_MB"] = peakMB(std::string("nlohmann ") + kDocs[state.range(0)],
                                       [&] { nlohmann::json j = nlohmann::json::parse(text); });
    labelDoc(state);
}

void Parse_Simdjson(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    simdjson::padded_string padded(text);
    // The parser is reused across documents, as simdjson intends.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc)) state.SkipWithError("parse error");
        benchmark::DoNotOptimize(doc);
    }
    // A first parse: the padded copy of the text and the parser's buffers.
    state.counters["peak_MB"] = peakMB(std::string("simdjson ") + kDocs[state.range(0)], [&] {
        simdjson::padded_string copy(text);
        simdjson::dom::parser fresh;
        simdjson::dom::element doc;
        benchmark::DoNotOptimize(fresh.parse(copy).get(doc));
    });
    labelDoc(state);
}

void Parse_ManyKeys_Tallik(benchmark::State& state)
{
    const std::string& text = manyKeys(state.range(0));
    parseTallik(state, text, "many " + std::to_string(state.range(0)));
    label(state, text);
}

void Parse_ManyKeys_RapidJSON(benchmark::State& state)
{
    const std::string& text = manyKeys(state.range(0));
    parseRapidJSON(state, text, "many " + std::to_string(state.range(0)));
    label(state, text);
}

// ---- Write a tree back ----

void Write_Tallik(benchmark::State& state)
{
    OurTree tree;
    tree.parse(sample(int(state.range(0))));
    for (auto _ : state) {
        std::string out = tree.write();
        benchmark::DoNotOptimize(out.data());
    }
    labelDoc(state);
}

void Write_RapidJSON(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buf;
        rapidjson::Writer<rapidjson::StringBuffer> w(buf);
        d.Accept(w);
        benchmark::DoNotOptimize(buf.GetString());
    }
    labelDoc(state);
}

void Write_Nlohmann(benchmark::State& state)
{
    nlohmann::json j = nlohmann::json::parse(sample(int(state.range(0))));
    for (auto _ : state) {
        std::string out = j.dump();
        benchmark::DoNotOptimize(out.data());
    }
    labelDoc(state);
}

void Write_Simdjson(benchmark::State& state)
{
    simdjson::padded_string padded(sample(int(state.range(0))));
    simdjson::dom::parser parser;
    simdjson::dom::element doc = parser.parse(padded);
    for (auto _ : state) {
        std::string out = simdjson::to_string(doc);
        benchmark::DoNotOptimize(out.data());
    }
    labelDoc(state);
}

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        using Fn = void (*)(benchmark::State&);
        const auto add = [rounds](const std::string& caseName, const std::vector<std::pair<const char*, Fn>>& who,
                                  int64_t arg) {
            std::vector<BenchSupport::Contender> contenders;
            for (const auto& [name, fn] : who) contenders.push_back({name, fn});
            BenchSupport::registerRounds(caseName, contenders, rounds,
                                         [arg](benchmark::internal::Benchmark* b) { b->Arg(arg); });
        };
        const std::vector<std::pair<const char*, Fn>> manyKeys = {{"Tallik", Parse_ManyKeys_Tallik},
                                                                  {"RapidJSON", Parse_ManyKeys_RapidJSON}};
        add("ParseManyKeysFirst/1000000", manyKeys, 1000000);
        for (int i = 0; i < kDocCount; ++i) {
            add(std::string("Parse/") + kDocs[i],
                {{"Tallik", Parse_Tallik},
                 {"RapidJSON", Parse_RapidJSON},
                 {"RapidJSONNumbersAsStrings", Parse_RapidJSONNumbersAsStrings},
                 {"Nlohmann", Parse_Nlohmann},
                 {"Simdjson", Parse_Simdjson}},
                i);
            add(std::string("Write/") + kDocs[i],
                {{"Tallik", Write_Tallik}, {"RapidJSON", Write_RapidJSON}, {"Nlohmann", Write_Nlohmann},
                 {"Simdjson", Write_Simdjson}},
                i);
        }
        for (int64_t n : {1000, 100000, 1000000})
            add("ParseManyKeys/" + std::to_string(n), manyKeys, n);
    });
}
