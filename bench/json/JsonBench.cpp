// Parses the shared JSON samples into a document tree and writes the tree back as compact text,
// with our reader and writer and with RapidJSON (DOM), nlohmann-json and simdjson (DOM).
// Bytes processed are the sample's size, for parsing and for writing alike.
#include "JSON/Object.h"
#include "JSON/Parser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const std::string& sample(int which)
{
    static const std::string files[2] = {
        [] {
            std::ifstream in(TK_TESTDATA_DIR "/json/twitter.json", std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }(),
        [] {
            std::ifstream in(TK_TESTDATA_DIR "/json/citm_catalog.json", std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }(),
    };
    if (files[which].empty())
        throw std::runtime_error("sample file missing");
    return files[which];
}

void label(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "twitter" : "citm_catalog");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample(int(state.range(0))).size()));
}

// ---- Parse into a tree ----

void Parse_Tallik(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    for (auto _ : state) {
        JSON::Object root;
        JSON::parseInto(&root, text);
        benchmark::DoNotOptimize(root.size());
    }
    label(state);
}

void Parse_RapidJSON(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        if (d.HasParseError())
            state.SkipWithError("parse error");
        benchmark::DoNotOptimize(d.MemberCount());
    }
    label(state);
}

void Parse_Nlohmann(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j.size());
    }
    label(state);
}

void Parse_Simdjson(benchmark::State& state)
{
    const std::string& text = sample(int(state.range(0)));
    simdjson::padded_string padded(text);
    // The parser is reused across documents, as simdjson intends.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc))
            state.SkipWithError("parse error");
        benchmark::DoNotOptimize(doc);
    }
    label(state);
}

// ---- Write a tree back ----

void Write_Tallik(benchmark::State& state)
{
    JSON::Object root;
    JSON::parseInto(&root, sample(int(state.range(0))));
    for (auto _ : state) {
        std::string out;
        root.write(out);
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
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
    label(state);
}

void Write_Nlohmann(benchmark::State& state)
{
    nlohmann::json j = nlohmann::json::parse(sample(int(state.range(0))));
    for (auto _ : state) {
        std::string out = j.dump();
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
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
    label(state);
}

} // namespace

BENCHMARK(Parse_Tallik)->Arg(0)->Arg(1);
BENCHMARK(Parse_RapidJSON)->Arg(0)->Arg(1);
BENCHMARK(Parse_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Parse_Simdjson)->Arg(0)->Arg(1);
BENCHMARK(Write_Tallik)->Arg(0)->Arg(1);
BENCHMARK(Write_RapidJSON)->Arg(0)->Arg(1);
BENCHMARK(Write_Nlohmann)->Arg(0)->Arg(1);
BENCHMARK(Write_Simdjson)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
