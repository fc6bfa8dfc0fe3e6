#pragma once
// The window items of a shared-items list with a given title.
#include "SharedItemsList.h"

#include <string>
#include <vector>

namespace QVCaptureTest {

using namespace QVCapture;

inline std::vector<const SharedItemsList::Item*> windowsTitled(const SharedItemsList& list, const std::string& title)
{
    std::vector<const SharedItemsList::Item*> out;
    for (const auto& w : list.current().windows)
        if (w->title == title) out.push_back(w.get());
    return out;
}

} // namespace QVCaptureTest
