#pragma once

// The number of the error a call raises, 0 when it raises none.

#include "platform/vb/ErrObject.h"

#include <functional>

namespace testforms {

inline long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::ErrObject& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace testforms
