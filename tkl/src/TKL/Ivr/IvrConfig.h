#pragma once
// TKL::Ivr::IvrConfig: one menu of a call flow: its editor name, prompts and options. A plain value.
#include "TKL/Ivr/IvrExtensions.h"
#include "TKL/Ivr/IvrPrompts.h"

namespace TKL::Ivr {

struct IvrConfig {
    QString displayName;
    IvrPrompts prompts;
    IvrExtensions extensions;

    static IvrConfig fromJson(const TallikRest::Json& json);
    // {"display_name", "prompts", "extensions"}.
    TallikRest::Json toJson() const;
    bool operator==(const IvrConfig&) const = default;
};

} // namespace TKL::Ivr
