// 1 M phone numbers as people type and store them (libphonenumber's example numbers of every
// region in international, national and E.164 form, one in eight with an extension) reduced to
// their digits: PhoneNumberUtils::uniform against libphonenumber's NormalizeDigitsOnly (on a copy,
// since it works in place) and a precompiled QRegularExpression removing every non-digit. Each
// contender makes one new string per number. Contenders run interleaved in rounds
// (support/Rounds.h); the figure is the time for the 1 M numbers.
#include "support/Rounds.h"

#include "TallikUtils/PhoneNumberUtils.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <QRegularExpression>

#include <set>
#include <string>
#include <vector>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

constexpr size_t kNumbers = 1'000'000;

struct Inputs {
    std::vector<std::string> utf8;
    std::vector<QString> texts;
};

const Inputs& inputs()
{
    static const Inputs in = [] {
        const auto& lib = *PhoneNumberUtil::GetInstance();
        std::vector<std::string> samples;
        std::set<std::string> regions;
        lib.GetSupportedRegions(&regions);
        for (const auto& region : regions) {
            for (auto type : {PhoneNumberUtil::MOBILE, PhoneNumberUtil::FIXED_LINE}) {
                PhoneNumber number;
                if (!lib.GetExampleNumberForType(region, type, &number)) continue;
                for (auto format : {PhoneNumberUtil::INTERNATIONAL, PhoneNumberUtil::NATIONAL, PhoneNumberUtil::E164}) {
                    std::string s;
                    lib.Format(number, format, &s);
                    samples.push_back(s);
                }
            }
        }
        Inputs out;
        out.utf8.reserve(kNumbers);
        out.texts.reserve(kNumbers);
        for (size_t i = 0; i < kNumbers; ++i) {
            std::string s = samples[i % samples.size()];
            if (i % 8 == 7) s += " ext. 123";
            out.utf8.push_back(s);
            out.texts.push_back(QString::fromStdString(s));
        }
        return out;
    }();
    return in;
}

void ours(benchmark::State& state)
{
    const auto& in = inputs().texts;
    for (auto _ : state) {
        size_t total = 0;
        for (const QString& t : in) total += static_cast<size_t>(TallikUtils::PhoneNumberUtils::uniform(t).size());
        benchmark::DoNotOptimize(total);
    }
}

void normalizeDigitsOnly(benchmark::State& state)
{
    const auto& lib = *PhoneNumberUtil::GetInstance();
    const auto& in = inputs().utf8;
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& t : in) {
            std::string s = t;
            lib.NormalizeDigitsOnly(&s);
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void regexStrip(benchmark::State& state)
{
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]"));
    const auto& in = inputs().texts;
    for (auto _ : state) {
        size_t total = 0;
        for (const QString& t : in) total += static_cast<size_t>(QString(t).remove(nonDigits).size());
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char** argv)
{
    inputs();
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        BenchSupport::registerRounds(
            "Uniform1M",
            {{"tallik", ours}, {"NormalizeDigitsOnly", normalizeDigitsOnly}, {"QRegularExpression", regexStrip}},
            rounds,
            [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime(); });
    });
}
