#pragma once
// DevService::WebApi::FlowRoutes: the web API's call-flow and access-control routes on a Module:
// access controls of a subscription (prices out as texts), widget presets, configuration
// templates, text to speech and the owner of a meeting link. Bearer only; "X-Persona-Id" must
// name a subscription of the token's account. Handlers run on the server's I/O thread.
namespace DevService::WebApi {

class Module;

class FlowRoutes {
public:
    // Creates the tables and registers the routes (from Module::installRoutes).
    static void install(Module& module);
};

} // namespace DevService::WebApi
