#pragma once
// TKL::Ivr::IvrResponse: one state of the visual call flow of a running call, as the service's
// call endpoint reports it: a menu, the company directory, directions, a message or a payment.
// A plain value.
#include "TKL/Ivr/IvrActionItem.h"
#include "TKL/Ivr/IvrExtensionItem.h"
#include "TKL/Ivr/IvrPrompt.h"
#include "TallikRest/Json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace TKL::Ivr {

struct IvrResponse {
    // What the working-hours lines depend on: the clock's 24-hour setting and today's English
    // weekday name ("Monday").
    struct Local {
        bool is24H = true;
        QString weekday;
        // The system's setting and the current local date.
        static Local now();
    };

    QString serial;
    QString type; // "ivr", "discover", "directions", "say", "charge"; "dial" in the placeholder
    bool detached = false;
    bool isPersona = false;
    std::vector<IvrActionItem> actions;
    bool isPlaceholder = false;
    bool isRootMenu = false;
    bool workingHoursEnabled = false;
    QString street1;
    QStringList workingHours; // today's lines first, then the week's
    QString mapUrl;
    std::optional<IvrPrompt> welcome;
    std::optional<IvrPrompt> message;
    QString hubId;
    std::optional<double> amount;                              // currency units; none: the caller chooses
    std::optional<double> donateMin, donateMax, donateOptimal; // cents
    std::optional<QString> paymentUrl;                         // http or https only
    std::optional<std::vector<IvrExtensionItem>> extensionItems;

    // A response read strictly; throws TallikRest::JsonTypeError (or std::exception) for an answer
    // that lacks a required member or has one of another type. "init" and "back" give empty().
    static IvrResponse fromJson(const TallikRest::Json& json);
    static IvrResponse fromJson(const TallikRest::Json& json, const Local& local);
    // The placeholder while no step is known.
    static IvrResponse empty();

    bool isIvr() const { return type == "ivr"; }
    bool isCompany() const { return type == "discover"; }
    bool isDirections() const { return type == "directions"; }
    bool isSay() const { return type == "say"; }
    bool isCharge() const { return type == "charge"; }
    // Whether the visual call-flow screen can show the step.
    bool isUISupported() const;

    bool operator==(const IvrResponse&) const = default;
};

} // namespace TKL::Ivr
