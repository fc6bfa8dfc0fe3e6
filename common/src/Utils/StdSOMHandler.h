#pragma once
// Utils::StdSOMHandler<T>: creates a T in a component's global pointer and deletes it again.
// Constructed by a static initialiser, which also nulls the pointer, and handed to SOM::addHandler.
#include "Utils/SOM.h"

namespace Utils {

template <class T>
class StdSOMHandler : public SOM::Handler {
public:
    StdSOMHandler(uint32_t createPriority, uint32_t destroyPriority, T** slot) noexcept
        : SOM::Handler(createPriority, destroyPriority), m_slot(slot)
    {
        *m_slot = nullptr;
    }

    void create() override { *m_slot = new T(); }
    void destroy() override
    {
        T* p = *m_slot;
        *m_slot = nullptr;
        delete p;
    }

private:
    T** m_slot;
};

} // namespace Utils
