/*
 * Adapts two stored callables to a handler's create and destroy calls and passes both priorities
 * to the base unchanged.
 */
#pragma once
// Utils::FunctionSOMHandler: a registry handler over two optional callables.
#include "Utils/SOM.h"

#include <functional>
#include <utility>

namespace Utils {

class FunctionSOMHandler : public SOM::Handler {
public:
    FunctionSOMHandler(uint32_t createPriority, uint32_t destroyPriority, std::function<void()> onCreate,
                       std::function<void()> onDestroy = {})
        : SOM::Handler(createPriority, destroyPriority), m_create(std::move(onCreate)), m_destroy(std::move(onDestroy))
    {}

    void create() override
    {
        // Calling an empty std::function throws std::bad_function_call, so a callable left out
        // makes the call do nothing.
        if (m_create) m_create();
    }
    void destroy() override
    {
        if (m_destroy) m_destroy();
    }

private:
    std::function<void()> m_create;
    std::function<void()> m_destroy;
};

} // namespace Utils
