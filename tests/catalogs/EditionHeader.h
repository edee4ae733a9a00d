#pragma once
// The edition's file header texts while alive, so that files written in a test carry the header the
// sample catalogues have and read back.
#include "objects/ObjStream.h"

class TEditionHeaderTexts {
public:
    TEditionHeaderTexts() : FVersion(FileFormatVersion) {
        const char* Values[5] = {"DO16_32_1_0    ", "POLISH         ", "POLISH         ", "Ardol          ", ">=95           "};
        for (int I = 0; I < 5; ++I) {
            FSaved[I] = *Texts()[I];
            *Texts()[I] = QString::fromLatin1(Values[I]);
        }
        FileFormatVersion = 1;
    }
    ~TEditionHeaderTexts() {
        for (int I = 0; I < 5; ++I) *Texts()[I] = FSaved[I];
        FileFormatVersion = FVersion;
    }
    TEditionHeaderTexts(const TEditionHeaderTexts&) = delete;
    TEditionHeaderTexts& operator=(const TEditionHeaderTexts&) = delete;

private:
    static String* const* Texts() {
        static String* const T[5] = {&FileHeaderText1, &FileHeaderText2, &FileHeaderText3, &FileHeaderText4, &FileHeaderText5};
        return T;
    }
    Word FVersion;
    String FSaved[5];
};
