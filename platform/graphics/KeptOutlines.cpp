// The walks of box shapes' outlines kept for the next time the same shape is drawn.
#include "KeptByUse.h"
#include "Raster.h"

#include <cstdlib>
#include <cstring>

namespace Raster {

namespace {

// An outline of more pixels than this is drawn rarely enough, and costs enough memory, to be walked again.
constexpr size_t MaxKeptPixels = 4096;
constexpr uint8_t Jump = 255;

bool SameKey(const TOutlineKey& A, const TOutlineKey& B) {
    return A.Kind == B.Kind && A.W == B.W && A.H == B.H && std::memcmp(A.Args.data(), B.Args.data(), sizeof A.Args) == 0;
}

uint64_t HashOf(const TOutlineKey& K) {
    uint64_t H = 0x9E3779B97F4A7C15ull ^ uint64_t(uint32_t(K.Kind));
    auto Mix = [&H](uint64_t V) { H = (H ^ V) * 0x100000001B3ull ^ (H >> 29); };
    Mix(uint64_t(uint32_t(K.W)) | uint64_t(uint32_t(K.H)) << 32);
    for (double A : K.Args) {
        uint64_t B;
        std::memcpy(&B, &A, 8);
        Mix(B);
    }
    return H;
}

class TOutlines {
public:
    bool Find(const TOutlineKey& K, TChainSet& Out) {
        return FKept.Find(
            HashOf(K), [&](const TEntry& E) { return SameKey(E.Key, K); },
            [&](const TEntry& E) {
                Out.Clear();
                const uint8_t* S = E.Steps.data();
                for (uint32_t N : E.Counts) {
                    std::vector<QPoint>& C = Out.Add();
                    C.resize(N);
                    QPoint P;
                    for (uint32_t I = 0; I < N; ++I) {
                        const uint8_t Code = *S++;
                        if (Code == Jump) {
                            int32_t XY[2];
                            std::memcpy(XY, S, 8);
                            S += 8;
                            P = QPoint(XY[0], XY[1]);
                        } else {
                            P += QPoint(Code % 3 - 1, Code / 3 - 1);
                        }
                        C[I] = P;
                    }
                }
            });
    }
    void Keep(const TOutlineKey& K, const TChainSet& Chains) {
        size_t N = 0;
        for (const std::vector<QPoint>& C : Chains) N += C.size();
        if (N > MaxKeptPixels || !FKept.Keeping()) return;
        TEntry E;
        E.Key = K;
        // A byte a pixel and eight more for each chain's first: what most outlines take, so that the
        // steps are neither moved as they grow nor copied again to fit.
        E.Steps.reserve(N + 8 * Chains.size());
        for (const std::vector<QPoint>& C : Chains) {
            E.Counts.push_back(uint32_t(C.size()));
            QPoint P;
            for (size_t I = 0; I < C.size(); ++I) {
                const QPoint D = C[I] - P;
                if (I > 0 && std::abs(D.x()) <= 1 && std::abs(D.y()) <= 1) {
                    E.Steps.push_back(uint8_t((D.y() + 1) * 3 + D.x() + 1));
                } else {
                    const int32_t XY[2] = {C[I].x(), C[I].y()};
                    E.Steps.push_back(Jump);
                    E.Steps.insert(E.Steps.end(), reinterpret_cast<const uint8_t*>(XY), reinterpret_cast<const uint8_t*>(XY) + 8);
                }
                P = C[I];
            }
        }
        E.Steps.shrink_to_fit();
        E.Bytes = sizeof(TEntry) + 64 + E.Steps.size() + E.Counts.size() * 4;
        FKept.Keep(HashOf(K), std::move(E));
    }
    void SetRoom(size_t Bytes) { FKept.SetRoom(Bytes); }
    TOutlineCounts Counts() {
        const auto N = FKept.Counts();
        return {N.Found, N.Made, N.Entries, N.Bytes};
    }

private:
    struct TEntry {
        TOutlineKey Key;
        // The chains one after another, a byte per pixel: its step from the one before (a neighbour or
        // itself, (DY + 1) * 3 + DX + 1), or Jump and the pixel itself (a chain's first, a gap).
        std::vector<uint8_t> Steps;
        std::vector<uint32_t> Counts;  // the pixels of each chain
        uint64_t Used = 0;
        size_t Bytes = 0;
    };
    TKeptByUse<TEntry> FKept{DefaultOutlineRoom, true};
};

TOutlines& Outlines() {
    static TOutlines* O = new TOutlines;  // left to the process's end: a paint may come from a static's destructor
    return *O;
}

}  // namespace

bool FindOutline(const TOutlineKey& K, TChainSet& Out) { return Outlines().Find(K, Out); }
void KeepOutline(const TOutlineKey& K, const TChainSet& Chains) { Outlines().Keep(K, Chains); }
TOutlineCounts OutlineCounts() { return Outlines().Counts(); }
void SetOutlineRoom(size_t Bytes) { Outlines().SetRoom(Bytes); }

}  // namespace Raster
