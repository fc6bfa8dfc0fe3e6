#pragma once
// DevService::WebApi::IvrCallRoutes: the visual call flow of running calls at the host root,
// "/ivr/api/calls/<call id>": GET gives the call's current step, POST takes a command (press,
// back, redirect, payment data) for the current serial and moves to the next step ("back": to
// the step before). Each call
// follows a scripted list of steps set by a knob, and only its caller may read or drive it.
// Bearer only. Handlers run on the server's I/O thread.
#include <cstdint>
#include <string>
#include <vector>

namespace DevService::WebApi {

class Module;

class IvrCallRoutes {
public:
    struct Step {
        std::string json; // the response object served for the step
        // GETs that see the step before the next one follows by itself; 0: it stays until a command.
        uint32_t polls = 0;
        // A command in this step is refused with this "retcode" (0: accepted).
        int refuseRetcode = 0;
    };

    // Creates the tables and registers the routes (from Module::installRoutes).
    static void install(Module& module);
    // The steps of callId for the caller's subscription, from the first; replaces any earlier list
    // and forgets the commands posted before.
    // Any thread while the server runs.
    static void setSteps(Module& module, const std::string& callId, int64_t callerId, const std::vector<Step>& steps);
    // The bodies of the commands posted to callId that reached the step check, in order. Any thread
    // while the server runs.
    static std::vector<std::string> posts(Module& module, const std::string& callId);
};

} // namespace DevService::WebApi
