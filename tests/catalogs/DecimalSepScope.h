#pragma once
// The decimal separator of the locale, set for as long as the scope lives.
#include "objects/tools/Tools.h"

class TDecimalSepScope {
public:
    explicit TDecimalSepScope(const char* Sep) : FSaved(DecimalSep) { DecimalSep = QString::fromLatin1(Sep); }
    ~TDecimalSepScope() { DecimalSep = FSaved; }
    TDecimalSepScope(const TDecimalSepScope&) = delete;
    TDecimalSepScope& operator=(const TDecimalSepScope&) = delete;

private:
    String FSaved;
};
