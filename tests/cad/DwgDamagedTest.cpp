// Damaged DWGs: each sample with one byte changed at fixed places (spread over the file, and the
// places a fault was found at) reads whole or ends in a clear message (an error, or a partial reading
// the picture tells), never short of entities without a word. Each sample is a suite of its own (each its
// own CTest entry), so that none needs more than a minute of processor time in the sanitizer tree.
#include "TestSkips.h"
#include "CadSamples.h"
#include "CadTestSupport.h"

#include "cad/DwgHelper.h"
#include "cad/DxfDocument.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Entities of the reading: model and paper space and every block (sub-entities left out).
int64_t EntityCount(const TDxfDocument& Doc) {
    int64_t N = int64_t(Doc.Entities().size());
    for (const TDxfBlock& B : Doc.Blocks()) N += int64_t(B.Entities.size());
    return N;
}

struct TOutcome {
    int Complete = 0, Told = 0, Short = 0;
    std::string Shorts;
};

void DamagedSample(const char* Name, int Places, std::vector<std::pair<int, char>> Extra = {}) {
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QString File = CadSamplesFolder() + QLatin1Char('/') + QLatin1String(Name);
    if (!QFileInfo::exists(File)) SKIP_MISSING() << "no ../shared/cad-samples folder";
    const QByteArray Bytes = ReadAll(File);
    const int64_t Whole = EntityCount(*TDxfDocument::Read(DwgRead(Bytes).Dxf));
    ASSERT_GT(Whole, 0);
    // Fixed places spread over the file (past the six bytes of the version), each byte inverted.
    std::vector<std::pair<int, char>> Changes = std::move(Extra);
    const int Size = int(Bytes.size());
    for (int I = 0; I < Places; ++I) {
        const int At = 6 + int((int64_t(I) * 7919 + 13) % (Size - 6));
        Changes.emplace_back(At, char(~Bytes[At]));
    }
    TOutcome O;
    for (const auto& [At, Value] : Changes) {
        QByteArray Damaged = Bytes;
        Damaged[At] = Value;
        try {
            const TDwgReading R = DwgRead(Damaged);
            if (R.Partial) {
                ++O.Told;   // the picture tells the user which engine read it and what it leaves out
                continue;
            }
            const int64_t Read = EntityCount(*TDxfDocument::Read(R.Dxf));
            if (Read >= Whole) {
                ++O.Complete;
            } else {
                ++O.Short;
                O.Shorts += " byte " + std::to_string(At) + ": " + std::to_string(Read) + " of " + std::to_string(Whole);
            }
        } catch (const EDxfError&) {
            ++O.Told;
        }
    }
    std::cout << "[          ] " << Name << ": " << Changes.size() << " changed, " << O.Complete << " complete, " << O.Told
              << " refused or told, " << O.Short << " short\n";
    EXPECT_EQ(O.Short, 0) << O.Shorts;
}

}  // namespace

// The place where sample_2018 read with none of its 6 model-space entities and error 0.
TEST(DwgDamagedSample2018, OneByteChangedReadsWholeOrTells) { DamagedSample("sample_2018.dwg", 60, {{18773, 0}, {18773, char(0xFF)}}); }
TEST(DwgDamagedText2000, OneByteChangedReadsWholeOrTells) { DamagedSample("Text_2000.dwg", 60); }
TEST(DwgDamagedEntities2000, OneByteChangedReadsWholeOrTells) { DamagedSample("entities-2d_2000.dwg", 60); }
TEST(DwgDamagedHatch2004, OneByteChangedReadsWholeOrTells) { DamagedSample("HatchG_2004.dwg", 60); }
TEST(DwgDamagedExampleR14, OneByteChangedReadsWholeOrTells) { DamagedSample("example_r14.dwg", 40); }
TEST(DwgDamagedExample2000, OneByteChangedReadsWholeOrTells) { DamagedSample("example_2000.dwg", 40); }
TEST(DwgDamagedExample2007, OneByteChangedReadsWholeOrTells) { DamagedSample("example_2007.dwg", 40); }
TEST(DwgDamagedExample2013, OneByteChangedReadsWholeOrTells) { DamagedSample("example_2013.dwg", 40); }
