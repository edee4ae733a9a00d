// Texts, attribute values and prompts of 1 to 2,000 bytes in every code page a drawing before R2007 is
// written in (1250 to 1257) and in UTF-8 (R2007 and later): written as DWG, read back through the DWG
// helper, drawn by the picture's walker and written as DWG again, each comes back whole. DXF holds a
// value of more than 250 bytes as pieces in group 3 before its last piece in group 1.
#include "TestSkips.h"
#include "CadTestSupport.h"

#include "cad/CadGeometry.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"
#include "cad/DxfDocument.h"
#include "platform/core/Codec.h"

#include <gtest/gtest.h>

#include <random>

namespace LongText {

QByteArray Tags(std::initializer_list<std::pair<int, QByteArray>> List) {
    QByteArray R;
    for (const auto& [Code, Value] : List) R += QByteArray::number(Code).rightJustified(3) + '\n' + Value + '\n';
    return R;
}

QByteArray InsertAfter(QByteArray Dxf, const QByteArray& Mark, const QByteArray& Text) {
    const qsizetype At = Dxf.indexOf(Mark);
    EXPECT_GE(At, 0) << Mark.constData();
    return Dxf.insert(At + Mark.size(), Text);
}

// One encoding: a Windows code page, or 0 for UTF-8.
// Pages the platform does not know (1255, 1256) are read and written as Latin-1 bytes, which keeps them.
struct TEncoding {
    uint32_t Page;
    QString Characters;     // what random texts are drawn from
    bool Latin1 = false;
    QByteArray Encode(const QString& S) const {
        return Latin1 ? S.toLatin1() : Page ? CodePageEncode(Page, S) : S.toUtf8();
    }
};

TEncoding Encoding(uint32_t Page) {
    TEncoding E{Page, {}};
    E.Latin1 = Page && !IsValidCodePage(Page);
    if (E.Latin1) {
        for (int B = 0x21; B <= 0xFF; ++B)
            if (B < 0x7F || B > 0xA0) E.Characters += QChar(B);
    } else if (Page) {
        for (int B = 0x21; B <= 0xFF; ++B) {
            if (B == 0x7F) continue;
            const QChar C = CodePageToChar(Page, uint8_t(B));
            // Bytes the page leaves undefined, and its blanks, are no text.
            if (C.isNull() || C == QChar(0xFFFD) || C.isSpace() || C.category() == QChar::Other_Control ||
                C.category() == QChar::Other_Format)
                continue;
            if (CodePageEncode(Page, QString(C)) == QByteArray(1, char(B))) E.Characters += C;
        }
    } else {
        // Latin, Polish, Greek, Cyrillic, signs and CJK: one to three bytes each.
        E.Characters = QStringLiteral("AbcXyz019ąęłńóśźżĄĘŁŃÓŚŹŻαβγΩΔжщЯЁ²°±µ€™中文字図表");
    }
    return E;
}

// A text of exactly Bytes bytes in the encoding (a blank inside where a character would not fit).
QString RandomText(const TEncoding& E, int Bytes, std::mt19937& Random) {
    QString T;
    int Length = 0;
    while (Length < Bytes) {
        const QChar C = E.Characters[std::uniform_int_distribution<int>(0, int(E.Characters.size()) - 1)(Random)];
        const int Size = int(E.Encode(QString(C)).size());
        if (Length + Size > Bytes || (Length + Size == Bytes && Size > 1 && Bytes - Length > 1 && T.isEmpty())) {
            T += Length + 1 == Bytes || T.isEmpty() ? QChar('x') : QChar(' ');
            ++Length;
            continue;
        }
        T += C;
        Length += Size;
    }
    if (T.endsWith(QLatin1Char(' '))) T.back() = QLatin1Char('x');
    return T;
}

struct TTexts {
    QStringList Texts, Attributes;       // TEXT values in order; the INSERT's ATTRIB values
    QString Value, Prompt;               // the ATTDEF's
};

// The tags of a subclass part (after its 100 marker up to the next); empty without that marker.
std::span<const TDxfTag> Part(const TDxfObject& O, std::string_view Marker) {
    const auto T = O.Tags();
    for (size_t I = 0; I < T.size(); ++I)
        if (T[I].Code == 100 && T[I].Value == Marker) {
            size_t End = I + 1;
            while (End < T.size() && T[End].Code != 100) ++End;
            return T.subspan(I + 1, End - I - 1);
        }
    return {};
}

// A value as the DXF holds it, in pieces of at most 250 bytes joined before they are decoded: the 3s
// and the 1 of the text's part, or the 3s of the attribute definition's part (its prompt). Without
// subclass markers (as the drawing is written here) the value is the 1 and the prompt the 3 after it.
QString Joined(const TDxfDocument& Doc, const TDxfObject& O, bool Prompt = false) {
    std::string Bytes;
    const auto P = Part(O, Prompt ? "AcDbAttributeDefinition" : "AcDbText");
    if (P.empty()) {
        bool AfterValue = false;
        for (const TDxfTag& T : O.Tags()) {
            if (!Prompt && T.Code == 1) Bytes += T.Value;
            if (Prompt && T.Code == 3 && AfterValue) Bytes += T.Value;
            AfterValue = AfterValue || T.Code == 1;
        }
    } else {
        for (const TDxfTag& T : P)
            if (T.Code == 3 || (!Prompt && T.Code == 1)) Bytes += T.Value;
    }
    return Doc.Decode(Bytes);
}

void Take(const TDxfDocument& Doc, const TDxfEntity& E, TTexts& R) {
    const TDxfObject O = E.Object(Doc);
    if (E.Type == "TEXT") R.Texts << Joined(Doc, O);
    if (E.Type == "ATTDEF") {
        R.Value = Joined(Doc, O);
        R.Prompt = Joined(Doc, O, true);
    }
    if (E.Type == "INSERT" && E.Children.Valid()) {
        const auto Tags = Doc.Tags(E.Children);
        for (size_t I = 0; I < Tags.size();) {
            size_t End = I + 1;
            while (End < Tags.size() && Tags[End].Code != 0) ++End;
            const TDxfObject C(Tags.subspan(I, End - I));
            if (C.Type() == "ATTRIB") R.Attributes << Joined(Doc, C);
            I = End;
        }
    }
}

TTexts Read(const TDxfDocument& Doc) {
    TTexts R;
    for (const TDxfBlock& B : Doc.Blocks())
        for (const TDxfEntity& E : B.Entities) Take(Doc, E, R);
    for (const TDxfEntity& E : Doc.Entities()) Take(Doc, E, R);
    return R;
}

// A drawing in the encoding: TEXTs of the lengths, a block with an ATTDEF (value and prompt) and its
// INSERT with two ATTRIBs.
QByteArray Drawing(const TEncoding& E, const std::vector<int>& Lengths, std::mt19937& Random, TTexts& Want) {
    auto D = TDxfDocument::Create();
    if (E.Page) D->SetCodePage(E.Page);
    QByteArray Dxf = D->Write();
    if (!E.Page) Dxf.replace("AC1015", "AC1021");
    int Handle = 0xA000;
    auto Next = [&] { return QByteArray::number(Handle++, 16).toUpper(); };
    QByteArray Entities;
    for (size_t I = 0; I < Lengths.size(); ++I) {
        Want.Texts << RandomText(E, Lengths[I], Random);
        Entities += Tags({{0, "TEXT"}, {5, Next()}, {8, "0"}, {10, "0"}, {20, QByteArray::number(-10 * int(I))},
                          {40, "2.5"}, {1, E.Encode(Want.Texts.back())}});
    }
    Want.Value = RandomText(E, 1 + int(Random() % 2000), Random);
    Want.Prompt = RandomText(E, 1 + int(Random() % 2000), Random);
    const QByteArray Blocks =
        Tags({{0, "BLOCK"}, {5, Next()}, {8, "0"}, {2, "N"}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, "N"},
              {0, "LINE"}, {5, Next()}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
              {0, "ATTDEF"}, {5, Next()}, {8, "0"}, {10, "0"}, {20, "-5"}, {40, "2.5"}, {1, E.Encode(Want.Value)},
              {3, E.Encode(Want.Prompt)}, {2, "NR"}, {70, "0"},
              {0, "ENDBLK"}, {5, Next()}, {8, "0"}});
    Entities += Tags({{0, "INSERT"}, {5, Next()}, {8, "0"}, {66, "1"}, {2, "N"}, {10, "150"}, {20, "-30"}});
    for (int K = 0; K < 2; ++K) {
        Want.Attributes << RandomText(E, K ? 251 : 1 + int(Random() % 2000), Random);
        Entities += Tags({{0, "ATTRIB"}, {5, Next()}, {8, "0"}, {10, "150"}, {20, QByteArray::number(-35 - 5 * K)},
                          {40, "2.5"}, {1, E.Encode(Want.Attributes.back())}, {2, K ? "DWA" : "NR"}, {70, "0"}});
    }
    Entities += Tags({{0, "SEQEND"}, {5, Next()}, {8, "0"}});
    Dxf = InsertAfter(Dxf, "  2\nBLOCKS\n", Blocks);
    return InsertAfter(Dxf, "  2\nENTITIES\n", Entities);
}

class TCount : public ICadSink {
public:
    void Polyline(std::span<const TCadPoint>, bool, const TCadStyle&) override {}
    void Fill(std::span<const std::vector<TCadPoint>>, const TCadStyle&) override {}
    void Dot(TCadPoint, const TCadStyle&) override {}
};

// The points the picture's walker draws of the drawing (texts as their glyphs' outlines).
int64_t DrawnPoints(const TDxfDocument& Doc) {
    TCount Sink;
    TCadWalkStats Stats;
    TCadWalkOptions Options;
    Options.Stats = &Stats;
    WalkCad(Doc, Sink, Options);
    return Stats.Points;
}

// Where Got differs from Want: the first differing text, by its length and its ends.
std::string Difference(const QString& What, const QStringList& Got, const QStringList& Want) {
    if (Got.size() != Want.size()) return QStringLiteral("%1: %2 values, %3 written").arg(What).arg(Got.size()).arg(Want.size()).toStdString();
    for (qsizetype I = 0; I < Got.size(); ++I)
        if (Got[I] != Want[I])
            return QStringLiteral("%1 %2: %3 characters [%4 ... %5], written %6 [%7 ... %8]")
                .arg(What).arg(I).arg(Got[I].size()).arg(Got[I].left(8), Got[I].right(8)).arg(Want[I].size())
                .arg(Want[I].left(8), Want[I].right(8))
                .toStdString();
    return {};
}

void ExpectSame(const TTexts& Got, const TTexts& Want, const char* Where) {
    SCOPED_TRACE(Where);
    EXPECT_EQ(Difference(QStringLiteral("text"), Got.Texts, Want.Texts), "");
    EXPECT_EQ(Difference(QStringLiteral("attribute"), Got.Attributes, Want.Attributes), "");
    EXPECT_EQ(Difference(QStringLiteral("definition's value"), {Got.Value}, {Want.Value}), "");
    EXPECT_EQ(Difference(QStringLiteral("prompt"), {Got.Prompt}, {Want.Prompt}), "");
}

void RoundTrip(uint32_t Page) {
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    std::mt19937 Random(20261216u + Page);
    const TEncoding E = Encoding(Page);
    ASSERT_GT(E.Characters.size(), 20);
    // The piece boundaries exactly, then random lengths.
    std::vector<int> Lengths = {1, 249, 250, 251, 255, 256, 500, 501, 2000};
    for (int I = 0; I < 3; ++I) Lengths.push_back(1 + int(Random() % 2000));
    TTexts Want;
    const auto Doc = TDxfDocument::Read(Drawing(E, Lengths, Random, Want));
    ExpectSame(Read(*Doc), Want, "written");
    const int64_t Points = DrawnPoints(*Doc);
    // The first engine's DXF holds the long values in pieces: read whole, drawn whole and written as
    // DWG again whole (the ATTDEF's prompt among them).
    const TDwgReading Back = DwgRead(DwgWrite(*Doc), TDwgEngine::LibreDwg);
    ASSERT_FALSE(Back.Partial);
    const auto FromDwg = TDxfDocument::Read(Back.Dxf);
    ExpectSame(Read(*FromDwg), Want, "read from the DWG");
    EXPECT_EQ(DrawnPoints(*FromDwg), Points);
    const auto Again = TDxfDocument::Read(DwgRead(DwgWrite(*FromDwg), TDwgEngine::LibreDwg).Dxf);
    ExpectSame(Read(*Again), Want, "written as DWG again");
    EXPECT_EQ(DrawnPoints(*Again), Points);
    // The second engine leaves attributes out (a partial reading), lists the texts in another order and
    // reads R2000's 8-bit text as Windows-1252 whatever the page (dropping the bytes 1252 leaves
    // undefined): its texts of ASCII characters, whole.
    if (Page != 1252) return;
    TEncoding Ascii = E;
    Ascii.Characters.clear();
    for (char16_t C = 0x21; C < 0x7F; ++C) Ascii.Characters += QChar(C);
    TTexts Plain;
    const auto AsciiDoc = TDxfDocument::Read(Drawing(Ascii, Lengths, Random, Plain));
    const TDwgReading Second = DwgRead(DwgWrite(*AsciiDoc), TDwgEngine::LibDxfrw);
    EXPECT_TRUE(Second.Partial);
    QStringList Texts = Read(*TDxfDocument::Read(Second.Dxf)).Texts, Written = Plain.Texts;
    Texts.sort();
    Written.sort();
    EXPECT_EQ(Difference(QStringLiteral("second engine's text"), Texts, Written), "");
}

}  // namespace LongText

class CadLongText : public testing::TestWithParam<uint32_t> {};

TEST_P(CadLongText, ValuesAndPromptsOfUpTo2000BytesComeBackWholeThroughTheDwgEngine) { LongText::RoundTrip(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CodePages, CadLongText, testing::Values(1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 0u),
                         [](const testing::TestParamInfo<uint32_t>& I) {
                             return I.param ? "Cp" + std::to_string(I.param) : std::string("Utf8");
                         });
