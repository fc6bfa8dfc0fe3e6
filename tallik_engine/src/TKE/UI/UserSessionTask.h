#pragma once
// TKE::UI::UserSessionTask: work that waits for a signed-in session and then runs once on the main
// window's UI thread against it. Handed to Application::runUserSessionTask (engine thread), which
// owns it until it is scheduled; from then on the UI queue owns it.
#include "TKE/UI/UserSessionBase.h"

namespace TKE::UI {

class UserSessionTask {
public:
    UserSessionTask() = default;
    UserSessionTask(const UserSessionTask&) = delete;
    UserSessionTask& operator=(const UserSessionTask&) = delete;

    // The task's work, on the UI thread, while the session's UC client exists.
    virtual void run() = 0;
    virtual ~UserSessionTask() = default;
    // Takes ownership of this task: keeps session and posts to the main UI queue a step that runs
    // the task when the session has its client, then destroys the task (also when it did not run,
    // or when there is no main UI queue).
    virtual void schedule(const UserSessionBase::Ptr& session);

protected:
    UserSessionBase::Ptr session;
};

} // namespace TKE::UI
