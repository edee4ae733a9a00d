/*
 * Collects the bytes of a filter line into a bit set of item types.
 */
#include "server/TypeFilter.h"

bool BuildTypeFilter(const QByteArray& Line, bool ValveRemap, TTypeFilter& Filter) {
    Filter.reset();
    for (char C : Line) {
        // Unsigned first, as a plain char may be negative above 127.
        const auto B = uint8_t(C);
        Filter.set(B == 254 ? 0 : B);
    }
    if (ValveRemap && Filter.test(14)) {
        Filter.reset(14);
        Filter.set(117);
    }
    return Filter.any();
}
