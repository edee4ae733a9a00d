#pragma once
// Helpers of the catalogue tests: hex bytes, memory object streams, the edition's file header and small
// catalogue files written byte by byte (independently of the engine's writer).
#include "catalog/Cat.h"
#include "catalog/CatItems.h"

#include "objects/ObjStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A plain documentation item with these fields (the new one's caller owns it).
TCatItem* NewDocItem(const char* Symbol, int Typ = 1, const char* Producer = "", const char* Description = "",
                     bool Visible = true);
// The end of a test with forms: every form still there freed, what that posted handled, the test
// services reset.
void FreeAllForms();
// The rows of a list box, top to bottom.
template <class L>
QStringList Rows(L* List) {
    QStringList R;
    for (Integer I = 0; I < List->Items()->Count(); ++I) R << List->Items()->Strings(I);
    return R;
}

// "01 0A ff" -> bytes; spaces and line breaks are ignored.
QByteArray Hex(const char* Text);
// Everything written into a memory object stream.
QByteArray Bytes(const TObjectStream& S);
// A memory object stream holding Data, positioned at 0.
void Fill(TObjectStream& S, const QByteArray& Data);

// The edition's header texts (15 characters each) and format version 1 while alive.
class TEditionHeader {
public:
    TEditionHeader();
    ~TEditionHeader();

private:
    Word FVersion;
    String FTexts[5];
};

// Little-endian byte builder for fixtures.
class TBytes {
public:
    TBytes& I16(int V);
    TBytes& I32(qint64 V);
    TBytes& Byte1(int V);
    TBytes& Str(const QString& S);  // 16-bit length, Windows-1250
    TBytes& Raw(const QByteArray& B);
    qsizetype Size() const { return Data.size(); }
    QByteArray Data;
};

// The 110-byte header of a catalogue file with the given version name and the edition's texts.
QByteArray FileHeader(const char* VersionName);
// A catalogue file: header, then the body with back-patched end positions. Each record is the item's
// bytes after its code; Codes gives the codes.
QByteArray CatalogFile(const char* VersionName, bool Layout16, const std::vector<int>& Codes,
                       const std::vector<QByteArray>& Records, int Capacity = 10);
// Writes Data into Dir/Name and answers the path.
QString WriteFile(const QString& Dir, const QString& Name, const QByteArray& Data);
QByteArray ReadWholeFile(const QString& Path);
