/*
 * Converts the prompt set between its JSON object and a map by prompt number, with the position in
 * kKeys serving as the number in both directions.
 */
#include "TKL/Ivr/IvrPrompts.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

namespace {

const char* const kKeys[] = {"welcome", "menu", "not_pressed", "not_recognized", "max_attempts", "goodbye"};

} // namespace

QString IvrPrompts::keyOf(int number)
{
    return number >= 0 && number < 6 ? QString::fromLatin1(kKeys[number]) : QString();
}

IvrPrompts IvrPrompts::fromJson(const Json& json)
{
    IvrPrompts set;
    // A prompt the JSON lacks gets no entry, so toJson() leaves its key out too.
    for (int i = 0; i < 6; ++i)
        if (const Json* p = IvrJson::object(json, kKeys[i])) set.put(i, IvrPrompt::fromJson(*p));
    return set;
}

Json IvrPrompts::toJson() const
{
    Json j = Json::object();
    for (const auto& [number, prompt] : m_prompts.entries()) j[keyOf(number).toStdString()] = prompt.toJson();
    return j;
}

} // namespace TKL::Ivr
