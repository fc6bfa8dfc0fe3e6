#pragma once
// DevService::WebApi::GroupRoutes: the web API's groups: create, invite (in bulk), invitations and
// join requests with their status, members (remove, leave, their order), the company directory,
// and removing a group. A group is a subscription of category "group" (its id is the
// subscription's) whose owner is its creator. Bearer only; "X-Persona-Id" must name a subscription
// of the token's account. Handlers run on the server's I/O thread.
namespace DevService::WebApi {

class Module;

class GroupRoutes {
public:
    // Creates the tables and registers the routes (from Module::installRoutes).
    static void install(Module& module);
};

} // namespace DevService::WebApi
