#pragma once
// TKL::Ivr::IvrPrompts: the voice prompts of a menu or flow by prompt number: 0 "welcome", 1 "menu",
// 2 "not_pressed", 3 "not_recognized", 4 "max_attempts", 5 "goodbye". A plain value.
#include "TKL/Ivr/IvrPrompt.h"
#include "TKL/Ivr/OrderedMap.h"

namespace TKL::Ivr {

class IvrPrompts {
public:
    enum Number { welcome = 0, menu = 1, notPressed = 2, notRecognized = 3, maxAttempts = 4, goodbye = 5 };

    IvrPrompts() = default;
    explicit IvrPrompts(OrderedMap<int, IvrPrompt> prompts) : m_prompts(std::move(prompts)) {}

    // The six known members in their order; others are ignored.
    static IvrPrompts fromJson(const TallikRest::Json& json);
    TallikRest::Json toJson() const;
    // The JSON key of a prompt number; empty for any other number.
    static QString keyOf(int number);

    const IvrPrompt* find(int number) const { return m_prompts.find(number); }
    IvrPrompt* find(int number) { return m_prompts.find(number); }
    void put(int number, IvrPrompt prompt) { m_prompts.put(number, std::move(prompt)); }
    void remove(int number) { m_prompts.remove(number); }
    const OrderedMap<int, IvrPrompt>& prompts() const { return m_prompts; }

    IvrPrompts clone() const { return *this; }
    bool equalsTo(const IvrPrompts& other) const { return toJson().dump() == other.toJson().dump(); }
    bool operator==(const IvrPrompts&) const = default;

private:
    OrderedMap<int, IvrPrompt> m_prompts;
};

} // namespace TKL::Ivr
