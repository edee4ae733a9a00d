#pragma once
// The twelve classes that carry elevation marks and labels, for the window's undo tests
// (DrawWndUndoHosts.cpp: the text class's header does not go with the window's).
#include "platform/core/Types.h"

#include <functional>
#include <vector>

class TGraphObject;

struct THostClass {
    const char* Name;
    std::function<TGraphObject*(Integer X, Integer Y)> Make;
};
const std::vector<THostClass>& HostClasses();
