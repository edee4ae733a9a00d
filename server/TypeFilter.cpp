#include "server/TypeFilter.h"

bool BuildTypeFilter(const QByteArray& Line, bool ValveRemap, TTypeFilter& Filter) {
    Filter.Types.reset();
    for (char C : Line) {
        const auto B = uint8_t(C);
        Filter.Types.set(B == 254 ? 0 : B);
    }
    if (ValveRemap && Filter.Types.test(14)) {
        Filter.Types.reset(14);
        Filter.Types.set(117);
    }
    return Filter.Types.any();
}
