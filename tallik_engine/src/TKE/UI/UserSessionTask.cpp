#include "TKE/UI/UserSessionTask.h"

#include "TKE/Application.h"

#include <memory>

namespace TKE::UI {

void UserSessionTask::schedule(const UserSessionBase::Ptr& s)
{
    std::shared_ptr<UserSessionTask> self(this);
    session = s;
    UIQueue* queue = Application::mainQueue();
    if (!queue) return; // no UI to run it: the task ends here
    queue->post([self] {
        if (self->session && self->session->hasClient()) self->run();
    });
}

} // namespace TKE::UI
