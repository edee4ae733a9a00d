// Host data blocks: the input is a run of blocks as a host window sends them to one exchange object,
// each [int32 code][uint16 length][bytes]; the answers the server's own sends get come from a byte of
// the input too. Every block must be answered 1 or -1, and nothing may be written past its area.
// The pictures are the drawing model's: the server's read requests after a code 12 block are answered
// (nested -251 blocks) from that block's own bytes, so a picture record travels inside it, and the
// pictures then go through the other picture codes (store, clone, render, free). The underfloor
// calculation (code 16) reads the stream the code 14 blocks brought as the host's CalcUFRad block and
// computes the construction, as the underfloor module's entry does short of its dialog.
//
// Blocks also come while a dialog of a host command is open, as the server serves them in the dialog's
// loop: the pseudo-code 0x7fff0001 runs VipImageEdit's operation (EditPicture), 0x7fff0002 CalcUFRad's
// (RunUnderfloorCalc), 0x7fff0003 VipImageLoadFromFile's; the blocks after it until 0x7fff0000 are handled
// while its dialog is open (the close block's first byte: 1 OK, else Cancel), and the dialog then goes on
// with what it holds. Nothing is freed under an open dialog, and a command or a block 16 that would open
// a dialog inside one is refused as the server form refuses it.
#include "FuzzSupport.h"

#include "UnderfloorSupport.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/underfloor/UFRadHost.h"

#include "platform/hostlink/HostBlocks.h"
#include "drawing/DrawingObjects.h"
#include "drawing/PictureObject.h"
#include "server/CopyData.h"
#include "server/HostPictures.h"

#include <QtEndian>

#include <functional>

namespace {
constexpr int32_t CloseDialog = 0x7fff0000, EditCommand = 0x7fff0001, CalcCommand = 0x7fff0002, LoadCommand = 0x7fff0003;

// The dialog of the command running now: it handles the blocks up to its close block; OK or Cancel.
std::function<bool()> DialogLoop;
bool InDialog = false;

bool RunDialog() {
    if (!DialogLoop) return false;
    InDialog = true;
    const bool Ok = DialogLoop();
    InDialog = false;
    return Ok;
}

class TUnderfloorEntry : public THostUnderfloor {
public:
    void Run(TObjectStream& Stream) override {
        THostCalcBlock B = ReadCalcUFRadBlock(Stream);
        const TBlockMaterials Own(B.Materials.get());
        B.Item->ResolveLinks(nullptr);
        B.Item->ApplyFormulas();
        // The calculation dialog works on the construction the block brought, then calculates it.
        if (!InDialog) RunDialog();
        (void)B.Item->Calc(0, 45, 10, 20, 20, 0.15);
    }
} UnderfloorEntry;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeDrawingObjects();
    InitializeHostPictures();
    InitializeUnderfloor();
    SetHostUnderfloor(&UnderfloorEntry);
    // The picture properties dialog: the picture it edits must live through it, and it reads the
    // picture again when it closes.
    PicturePropertiesDialog = [](TPictureObject* P, TObject*) {
        const bool Ok = RunDialog();
        P->UpdateLineData();
        return Ok;
    };
    SetHostLog([](const String&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    // The first byte: how the scripted host answers the server's blocks (bit 0: refuse them all).
    const bool Refuse = (Data[0] & 1) != 0;
    QByteArray Source;
    qsizetype SourcePos = 0;
    std::unique_ptr<TCopyDataObject> Obj;
    Obj = std::make_unique<TCopyDataObject>(7, [&](uint32_t, int32_t Code, const QByteArray& Block) -> int32_t {
        FUZZ_CHECK(Block.size() <= HostBlocks::BufferSize);
        if (Refuse) return -1;
        uint16_t N;
        if (Code == -13 && HostBlocks::ReadRequestCount(Block, N)) {
            const QByteArray Piece = Source.mid(SourcePos, N);
            SourcePos += Piece.size();
            return Obj->HandleCopyData(-251, HostBlocks::Counted(Piece));
        }
        return 1;
    });
    size_t Pos = 1;
    // Handles blocks until the input ends or, inside a dialog, its close block comes (true: closed by OK).
    std::function<bool()> Feed = [&]() -> bool {
        while (Pos + 6 <= Size) {
            const auto Code = qFromLittleEndian<int32_t>(Data + Pos);
            const auto Len = qFromLittleEndian<uint16_t>(Data + Pos + 4);
            Pos += 6;
            const size_t N = std::min<size_t>(Len, Size - Pos);
            const QByteArray Block = FuzzBytes(Data + Pos, N);
            Pos += N;
            if (Code == CloseDialog) {
                if (InDialog) return !Block.isEmpty() && Block[0] == 1;
                continue;
            }
            if (Code == EditCommand || Code == CalcCommand || Code == LoadCommand) {
                // A command that opens a dialog while one is open is refused (Busy) and does nothing.
                if (InDialog) continue;
                const uint32_t Held = Obj->PicRec().PictureHandle;
                DialogLoop = [&, Held, Code] {
                    const bool Ok = Feed();
                    // The picture VipImageEdit's dialog edits outlived every block sent meanwhile.
                    if (Code == EditCommand) FUZZ_CHECK(Obj->Pictures() && Obj->Pictures()->Contains(Held));
                    return Ok;
                };
                try {
                    if (Code == EditCommand) Obj->EditPicture();
                    else if (Code == CalcCommand) Obj->RunUnderfloorCalc();
                    else Obj->LoadPictureFromFile();
                } catch (const std::exception&) {
                    // The form logs a failing command; a damaged calculation block among them.
                }
                DialogLoop = nullptr;
                continue;
            }
            // Block 16 opens the calculation's dialog: refused while one is open.
            if (InDialog && (Code == 16 || Code == -16)) continue;
            if (Code == 12 || Code == -12) {
                Source = Block;
                SourcePos = 0;
            }
            const int32_t R = Obj->HandleCopyData(Code, Block);
            FUZZ_CHECK(R == 1 || R == -1);
            FUZZ_CHECK(Obj->Params().size() == 264);
            // The shape readers on the same bytes.
            QByteArray A, B;
            uint32_t T;
            uint16_t C;
            if (HostBlocks::ReadCounted(Block, A)) FUZZ_CHECK(A.size() + 2 <= Block.size());
            if (HostBlocks::ReadFramed(Block, A, B)) FUZZ_CHECK(A.size() + B.size() + 2 == Block.size());
            HostBlocks::ReadTotal(Block, T);
            HostBlocks::ReadRequestCount(Block, C);
        }
        return false;
    };
    Feed();
    return 0;
}
