#pragma once
// The set of catalogue item types a host's Select or View offers, built from the filter line. The set
// is the catalogue engine's TTypeFilter (one bit per item type code).
#include "catalog/Cat.h"

#include <QByteArray>

// Each byte of the line (Windows-1250) adds the type of its code; byte 254 stands for type 0, which a
// line cannot carry. With ValveRemap (the valve commands) type 14 becomes 117. False for an empty set:
// then every type is offered and Filter is not to be used.
bool BuildTypeFilter(const QByteArray& Line, bool ValveRemap, TTypeFilter& Filter);
