#pragma once
// TKD::postMain: hands a task to the application's main thread; dropped without an application.
#include "TKE/Application.h"

namespace TKD {

inline void postMain(TKE::UIQueue::Task task)
{
    if (TKE::Application* app = TKE::Application::instance()) app->postToMain(std::move(task));
}

} // namespace TKD
