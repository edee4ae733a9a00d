/*
 * Builds catalogue fixtures as raw bytes and keeps global test state in order. TBytes appends
 * little-endian values to one growing array; FileHeader uses it for the fixed header, and
 * CatalogFile adds the counts and records behind that. The result can go to disk through WriteFile
 * or into an object stream through Fill, while Bytes gives back what was stored. TEditionHeader
 * puts the same five texts into the globals that FileHeader writes, so the two lists must change
 * together.
 */
#include "CatTestSupport.h"

#include "platform/core/Codec.h"
#include "platform/core/MemoryStream.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <QDir>
#include <QFile>

QByteArray Hex(const char* Text) {
    QByteArray Clean;
    for (const char* P = Text; *P; ++P)
        if (!QChar::isSpace(uchar(*P))) Clean += *P;
    return QByteArray::fromHex(Clean);
}

// The cast is unchecked, so S must sit on a memory stream, as a TObjectStream constructed without
// arguments does in these tests.
QByteArray Bytes(const TObjectStream& S) { return static_cast<TMemoryStream*>(S.Stream())->Bytes(); }

void Fill(TObjectStream& S, const QByteArray& Data) {
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    M->Clear();
    M->Write(Data.constData(), int32_t(Data.size()));
    // Writing leaves the position at the end; without going back, a following Load would start
    // behind the data.
    M->Seek(0, soBeginning);
}

TEditionHeader::TEditionHeader() : FVersion(FileFormatVersion) {
    String* Texts[5] = {&FileHeaderText1, &FileHeaderText2, &FileHeaderText3, &FileHeaderText4, &FileHeaderText5};
    const char* Values[5] = {"DO16_32_1_0    ", "POLISH         ", "POLISH         ", "Ardol          ", ">=95           "};
    for (int I = 0; I < 5; ++I) {
        // The old text is saved before it is overwritten. Nested instances must therefore end in
        // reverse order to restore the first values.
        FTexts[I] = *Texts[I];
        *Texts[I] = QString::fromLatin1(Values[I]);
    }
    FileFormatVersion = 1;
}

TEditionHeader::~TEditionHeader() {
    String* Texts[5] = {&FileHeaderText1, &FileHeaderText2, &FileHeaderText3, &FileHeaderText4, &FileHeaderText5};
    for (int I = 0; I < 5; ++I) *Texts[I] = FTexts[I];
    FileFormatVersion = FVersion;
}

TBytes& TBytes::I16(int V) {
    Data += char(V & 0xFF);
    Data += char((V >> 8) & 0xFF);
    return *this;
}

TBytes& TBytes::I32(qint64 V) {
    for (int I = 0; I < 4; ++I) Data += char((V >> (8 * I)) & 0xFF);
    return *this;
}

TBytes& TBytes::Byte1(int V) {
    Data += char(V & 0xFF);
    return *this;
}

TBytes& TBytes::Str(const QString& S) {
    const QByteArray B = AnsiEncode(S);
    // The length counts encoded bytes, not the characters of S, and I16 keeps only its low 16
    // bits.
    I16(int(B.size()));
    Data += B;
    return *this;
}

TBytes& TBytes::Raw(const QByteArray& B) {
    Data += B;
    return *this;
}

QByteArray FileHeader(const char* VersionName) {
    QByteArray H("QVFILEVERINF");
    H += QByteArray(VersionName).leftJustified(12, ' ', true);
    TBytes B;
    B.I16(1).I32(80);
    H += B.Data;
    for (const char* T : {"DO16_32_1_0    ", "POLISH         ", "POLISH         ", "Ardol          ", ">=95           "}) {
        QByteArray F(T);
        F.resize(16, '\0');
        H += F;
    }
    return H;
}

QByteArray CatalogFile(const char* VersionName, bool Layout16, const std::vector<int>& Codes,
                       const std::vector<QByteArray>& Records, int Capacity) {
    TBytes B;
    B.Raw(FileHeader(VersionName));
    const int N = int(Records.size());
    if (Layout16) B.I16(N).I16(Capacity).I16(10);
    else B.I32(N).I32(Capacity).I32(10);
    for (int I = 0; I < N; ++I) {
        // The end position is absolute. With one 20-byte record and Layout16, 110 + 6 = 116 bytes
        // stand before it, so E = 116 + 4 + 2 + 20 = 142, the file's size once the record is in.
        const qint64 E = B.Size() + 4 + (Layout16 ? 2 : 4) + Records[size_t(I)].size();
        B.I32(E);
        if (Layout16) B.I16(Codes[size_t(I)]);
        else B.I32(Codes[size_t(I)]);
        B.Raw(Records[size_t(I)]);
    }
    return B.Data;
}

QString WriteFile(const QString& Dir, const QString& Name, const QByteArray& Data) {
    const QString Path = QDir(Dir).filePath(Name);
    QFile F(Path);
    F.open(QIODevice::WriteOnly | QIODevice::Truncate);
    F.write(Data);
    return Path;
}

QByteArray ReadWholeFile(const QString& Path) {
    QFile F(Path);
    // A file that cannot be opened and an empty one look the same to the caller.
    if (!F.open(QIODevice::ReadOnly)) return QByteArray();
    return F.readAll();
}

TCatItem* NewDocItem(const char* Symbol, int Typ, const char* Producer, const char* Description, bool Visible) {
    auto* I = new TCatDocItem();
    I->SetSymbol(QString::fromUtf8(Symbol));
    I->SetTyp(Typ);
    I->SetProducer(QString::fromUtf8(Producer));
    I->SetDescription(QString::fromUtf8(Description));
    I->SetVisible(Visible);
    return I;
}

void FreeAllForms() {
    while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
    // Messages posted while the forms were freed are handled before the services are reset.
    Application->ProcessMessages();
    ResetTestServices();
}
