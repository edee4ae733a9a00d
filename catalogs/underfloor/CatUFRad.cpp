/*
 * Describes a floor heating construction as a catalogue item: a pipe known by its symbol, layers
 * above and below it, and limits that can be given as formulas. Calc checks the input, finds the
 * pipe and the screed, and passes on to a heat balance or to the EN 1264 functions; an empty
 * result means that it could not be calculated. The item is stored as a record of named, tagged
 * values followed by both layer lists, and also in an older 16-bit layout. Layers need their
 * owners set again whenever a list is filled by loading or copying.
 */
#include "CatUFRad.h"

#include "DMCatUFRad.h"
#include "EN1264.h"
#include "UFRadCalcForm.h"
#include "UFRadItemForm.h"

#include "catalog/Cat.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/pipes/PipesInit.h"
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/Records.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "platform/core/Modules.h"
#include "platform/core/Reflection.h"
#include "platform/core/Codec.h"
#include "platform/core/StringTable.h"

#include <cmath>
#include <memory>
#include <numbers>

// In the tables below, a number and its For... partner belong together: the value and the formula
// text it came from. RTop and RBottom can only be read, because they are summed from the layers at
// each access.
BEGIN_CLASS(TCustomBC0, TSDPPicCatItem)
    PROPERTY("HumCond", &TCustomBC0::HumCond, &TCustomBC0::SetHumCond)
END_CLASS

BEGIN_CLASS(TCatUFRadItem, TCustomBC0)
    PROPERTY("PipeSymbol", &TCatUFRadItem::PipeSymbol, &TCatUFRadItem::SetPipeSymbol)
    PROPERTY("CatSymbol", &TCatUFRadItem::CatSymbol, &TCatUFRadItem::SetCatSymbol)
    PROPERTY("Location", &TCatUFRadItem::Location, &TCatUFRadItem::Location)
    PROPERTY("Bmin", &TCatUFRadItem::Bmin, &TCatUFRadItem::Bmin)
    PROPERTY("ForBmin", &TCatUFRadItem::ForBmin, &TCatUFRadItem::ForBmin)
    PROPERTY("Bmax", &TCatUFRadItem::Bmax, &TCatUFRadItem::Bmax)
    PROPERTY("ForBmax", &TCatUFRadItem::ForBmax, &TCatUFRadItem::ForBmax)
    PROPERTY("Bstep", &TCatUFRadItem::Bstep, &TCatUFRadItem::Bstep)
    PROPERTY("ForBstep", &TCatUFRadItem::ForBstep, &TCatUFRadItem::ForBstep)
    PROPERTY("Lmax", &TCatUFRadItem::Lmax, &TCatUFRadItem::Lmax)
    PROPERTY("ForLmax", &TCatUFRadItem::ForLmax, &TCatUFRadItem::ForLmax)
    PROPERTY("DnMin", &TCatUFRadItem::DnMin, &TCatUFRadItem::DnMin)
    PROPERTY("ForDnMin", &TCatUFRadItem::ForDnMin, &TCatUFRadItem::ForDnMin)
    PROPERTY("DnMax", &TCatUFRadItem::DnMax, &TCatUFRadItem::DnMax)
    PROPERTY("ForDnMax", &TCatUFRadItem::ForDnMax, &TCatUFRadItem::ForDnMax)
    PROPERTY("CalcMethod", &TCatUFRadItem::CalcMethod, &TCatUFRadItem::CalcMethod)
    PROPERTY("ENRadiatorType", &TCatUFRadItem::ENRadiatorType, &TCatUFRadItem::ENRadiatorType)
    PROPERTY("ENL", &TCatUFRadItem::ENL, &TCatUFRadItem::ENL)
    PROPERTY("ForENL", &TCatUFRadItem::ForENL, &TCatUFRadItem::ForENL)
    PROPERTY("ENSWL", &TCatUFRadItem::ENSWL, &TCatUFRadItem::ENSWL)
    PROPERTY("ForENSWL", &TCatUFRadItem::ForENSWL, &TCatUFRadItem::ForENSWL)
    PROPERTY("ENLambdaWL", &TCatUFRadItem::ENLambdaWL, &TCatUFRadItem::ENLambdaWL)
    PROPERTY("ForENLambdaWL", &TCatUFRadItem::ForENLambdaWL, &TCatUFRadItem::ForENLambdaWL)
    PROPERTY_READONLY("RTop", &TCatUFRadItem::RTop)
    PROPERTY_READONLY("RBottom", &TCatUFRadItem::RBottom)
END_CLASS

void TCustomBC0::CopyTo(TStreamableObject*& Dest) const {
    // The base class copies into the same object through Dest, so each level adds only its own
    // fields before Commit.
    TCopyDest<TCustomBC0> D(Dest);
    inherited::CopyTo(Dest);
    D->FHumCond = FHumCond;
    D.Commit();
}

// The position of a name here is the number used by WriteRecordValues and by the cases of
// ReadRecordValues; moving or inserting a name means changing both. The names are part of the
// stored data.
const char* const UFRadRecordFields[23] = {
    "PF_Symbol",  "PF_Description", "PF_Producer", "PF_Typ",      "PF_CatSymbol",     "PF_NeedOrder",
    "PF_Removed", "PF_Visible",     "PF_Predefinied", "PF_PipeSymbol", "PF_Location", "PF_Bmin",
    "PF_Bmax",    "PF_ENL",         "PF_ENSWL",    "PF_ENLambdaWL", "PF_Bstep",        "PF_Lmax",
    "PF_Dnmin",   "PF_Dnmax",       "PF_HumCond",  "PF_CalcMethod", "PF_ENRadiatorType"};

namespace {

// Record stream tags (the field kinds of components/Fields.h).
enum : Byte { tgString = 1, tgInteger = 3, tgWord = 4, tgByte = 5, tgBoolean = 6, tgFloat = 7, tgLookUp = 11,
              tgBooleanExt = 12 };

// One value of the record stream as read.
struct TRecValue {
    // Tells which member counts: Text for tgString, Number for the numeric tags. A tag without
    // payload leaves Number empty.
    Byte Tag = 0;
    String Text;
    double Number = EmptyFloat;  // every numeric tag
};

// Called before each read of the record, so that a cut-off record raises an error at once instead
// of yielding made-up values. Without an underlying stream there is nothing to measure and the
// test is passed over.
void Need(TObjectStream& S, int64_t Count) {
    TStream* St = S.Stream();
    if (St && St->Size() - St->Position() < Count)
        throw EReadError(QStringLiteral("Underfloor construction record ends early"));
}

// Looks at the length first to check that the whole text is there, then steps back two bytes
// because ReadString reads the length itself.
String ReadRecString(TObjectStream& S) {
    Need(S, 2);
    // The length is unsigned: 40000 is read as -25536 and would pass the size check if it were not
    // turned back.
    const Word Length = Word(S.ReadSmallInt());
    Need(S, Length);
    S.SetPosition(S.GetPosition() - 2);
    return S.ReadString();
}

// The tag decides how many bytes follow. They have to be read even for a field nobody wants, or
// the next name would start at the wrong place.
TRecValue ReadRecValue(TObjectStream& S) {
    TRecValue V;
    Need(S, 1);
    V.Tag = S.ReadByte();
    switch (V.Tag) {
        case tgString: V.Text = ReadRecString(S); break;
        case tgInteger:
        case 8:
        case 9:
        case tgLookUp: Need(S, 4); V.Number = S.ReadInteger(); break;
        // Through Word, so that values above 32767 do not become negative.
        case tgWord: Need(S, 2); V.Number = Word(S.ReadSmallInt()); break;
        case tgByte:
        case tgBoolean: Need(S, 1); V.Number = S.ReadByte(); break;
        case tgBooleanExt: Need(S, 1); V.Number = S.ReadShortInt(); break;
        case tgFloat: {
            Need(S, 8);
            V.Number = S.ReadDouble();
            // Values are finite numbers or the empty value; anything else is damaged data.
            if (!std::isfinite(V.Number)) throw EReadError(QStringLiteral("Underfloor construction record holds no number"));
            break;
        }
        default: break;  // no payload
    }
    return V;
}

// A number field with its formula: a text is the formula (evaluated at once), a number the value.
void TakeFloat(const TRecValue& V, double& Value, String& Formula) {
    // A number tag replaces the formula as well as the value. A tag that brought no number changes
    // neither, whereas a stored empty float does clear the field.
    if (V.Tag == tgString) {
        Formula = V.Text;
        // Messages are switched off while formulas are evaluated, so that loading a catalogue with
        // a bad formula does not stop at each one.
        TMessagesEnabledScope Quiet(false);
        // A formula that fails leaves the value empty, but its text is kept for the user to
        // correct.
        if (!EvaluateFloat(Formula, Value)) Value = EmptyFloat;
    } else if (V.Number != EmptyFloat || V.Tag == tgFloat) {
        Formula.clear();
        Value = V.Number;
    }
}

// Values that do not fit an Integer become empty, as converting them would be undefined. Halves go
// to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundToInt(double V) {
    if (V == EmptyFloat || !std::isfinite(V) || std::fabs(V) > 2147483647.0) return EmptyInt;
    return Integer(std::nearbyint(V));
}

void TakeInt(const TRecValue& V, Integer& Value, String& Formula) {
    if (V.Tag == tgString) {
        Formula = V.Text;
        TMessagesEnabledScope Quiet(false);
        if (!EvaluateInt(Formula, Value)) Value = EmptyInt;
    } else {
        Formula.clear();
        // These two tags were read as an Integer, so they convert back exactly, including the
        // lowest Integer, which RoundToInt would turn into an empty value.
        Value = V.Tag == tgInteger || V.Tag == tgLookUp ? Integer(V.Number) : RoundToInt(V.Number);
    }
}

// 255 stands for no choice, so the usable range ends at 254: 300 and -1 give 255, and 2.7 is cut
// to 2.
Byte TakeByte(const TRecValue& V) {
    const double N = V.Tag == tgString ? EmptyFloat : V.Number;
    return N >= 0 && N <= 254 ? Byte(N) : Byte(255);
}

// Only the formula is stored when there is one; the number is not, and TakeFloat works it out
// again on reading.
void WriteFloat(TObjectStream& S, double Value, const String& Formula) {
    if (!IsBlank(Formula)) {
        S.WriteByte(tgString);
        S.WriteString(Formula);
    } else {
        S.WriteByte(tgFloat);
        S.WriteDouble(Value);
    }
}

// The counterpart of TakeInt. Tag lets the choice fields be written as lookups, while a formula is
// written as text whatever the tag.
void WriteInt(TObjectStream& S, Integer Value, const String& Formula, Byte Tag = tgInteger) {
    if (!IsBlank(Formula)) {
        S.WriteByte(tgString);
        S.WriteString(Formula);
    } else {
        S.WriteByte(Tag);
        S.WriteInteger(Value);
    }
}

void WriteText(TObjectStream& S, const String& Text) {
    S.WriteByte(tgString);
    S.WriteString(Text);
}

void WriteBool(TObjectStream& S, bool V) {
    S.WriteByte(tgBoolean);
    S.WriteByte(V ? 1 : 0);
}

void WriteShortString(TObjectStream& S, const String& V) {
    // The limit applies to the encoded bytes, since one byte holds the length. A longer text
    // raises an error before anything is written rather than being cut.
    const QByteArray Text = AnsiEncode(V);
    if (Text.size() > 255) throw EObjectStream(-13, {qint64(Text.size())});
    S.WriteByte(Byte(Text.size()));
    if (!Text.isEmpty()) S.Write(Text.constData(), Integer(Text.size()));
}

// Only layers: anything else in a layer list is damaged data.
void CheckLayers(TObjectCollection* List) {
    for (TObject* O : *List)
        if (!dynamic_cast<TMatLayer*>(O)) throw EReadError(QStringLiteral("Underfloor construction holds no layer"));
}

// The target is emptied first, so the two lists must not be the same. The copies still lack
// owners; the caller sets them with SetLayerOwners.
void CopyLayers(const TObjectCollection* From, TObjectCollection* To) {
    To->FreeAll();
    for (TObject* O : *From) {
        TStreamableObject* Copy = nullptr;
        static_cast<TMatLayer*>(O)->CopyTo(Copy);
        To->Insert(Copy);
    }
}

// The item's type for the time of a sum of layers (it gives the air layers their flow direction).
class TTypScope {
public:
    // The item is changed for a moment even though the callers are const methods, so two threads
    // must not calculate the same item at once.
    TTypScope(const TCatItem* Item, Integer Typ) : FItem(const_cast<TCatItem*>(Item)), FSaved(Item->RawTyp()) {
        FItem->SetTyp(Typ);
    }
    // The raw value is put back by the destructor, so the type is restored also when a layer's
    // calculation throws.
    ~TTypScope() { FItem->SetRawTyp(FSaved); }
    // A copy would restore the type a second time, possibly after it had been set anew.
    TTypScope(const TTypScope&) = delete;
    TTypScope& operator=(const TTypScope&) = delete;

private:
    TCatItem* FItem;
    Word FSaved;
};

bool Given(double V) { return V != EmptyFloat && std::isfinite(V); }

}  // namespace

// The lists exist for the whole life of the item; loading and copying refill them and never
// replace them, so the owner pointers to them stay good.
TCatUFRadItem::TCatUFRadItem() : FTop(new TObjectCollection(0)), FBottom(new TObjectCollection(0)) {
    SetTyp(UFRadItemTyp);
}

TCatUFRadItem::~TCatUFRadItem() {
    delete FTop;
    delete FBottom;
}

// The owners tell the layer its list and its item, whose type it needs for the resistance of air.
void TCatUFRadItem::AddLayer(bool Top, TMatLayer* Layer) {
    TObjectCollection* List = Top ? FTop : FBottom;
    List->Insert(Layer);
    Layer->SetOwners(List, this);
}

// Needed after Load, Load16 and CopyTo, which put layers into the lists without going through
// AddLayer.
void TCatUFRadItem::SetLayerOwners() {
    for (TObjectCollection* List : {FTop, FBottom})
        for (TObject* O : *List) static_cast<TMatLayer*>(O)->SetOwners(List, this);
}

// The pipe is looked up by symbol at each call and no pointer is kept, so a change in the pipe
// catalogue cannot leave a stale one. Nil means a blank or unknown symbol.
TCatPipeItem* TCatUFRadItem::FindPipe() const {
    TCatPipeItem* Pipe = nullptr;
    if (IsBlank(FPipeSymbol)) return nullptr;
    return PipeCatalogs().CheckPipeSymbol(FPipeSymbol, Pipe, false) ? Pipe : nullptr;
}

// Layers without a resistance are passed over: 0.10, none and 0.05 give 0.15. Any tells a sum of
// zero apart from a list in which no layer had a value.
double TCatUFRadItem::SumR(const TObjectCollection* Layers, Integer FlowGroup, bool& Any) const {
    TTypScope Typ(this, FlowGroup);
    double Sum = 0;
    Any = false;
    for (TObject* O : *Layers) {
        const double R = static_cast<TMatLayer*>(O)->R();
        if (!Given(R)) continue;
        Sum += R;
        Any = true;
    }
    return Sum;
}

double TCatUFRadItem::RTop() const {
    bool Any = false;
    // Layers above the pipe are summed under type 8 and those below under type 7; CalcBalance has
    // to use the same numbers to agree with these properties.
    const double Sum = SumR(FTop, 8, Any);
    return Any ? Sum : EmptyFloat;
}

double TCatUFRadItem::RBottom() const {
    bool Any = false;
    const double Sum = SumR(FBottom, 7, Any);
    return Any ? Sum : EmptyFloat;
}

// Both resistances count as present as soon as one layer on that side has a value.
bool TCatUFRadItem::IsComplete() const {
    return FindPipe() && Location != 255 && RTop() != EmptyFloat && RBottom() != EmptyFloat;
}

namespace {
// Every formula of Record's numeric fields evaluated for Object, linked silently (the link before comes
// back): a value outside its field's range, or none, is stored empty; the formula text stays. False
// without the record.
bool ApplyRecordFormulas(TCustomQVDBRecord* Record, TObject* Object) {
    if (!Record) return false;
    TObject* Before = Record->LinkObject();
    Record->SetLinkObjectSilent(Object);
    // The record may be showing another object in a form. The destructor links that object again,
    // even when a formula throws.
    struct TBack {
        TCustomQVDBRecord* R;
        TObject* O;
        ~TBack() { R->SetLinkObjectSilent(O); }
    } Back{Record, Before};
    for (Integer I = 0; I < Record->GetFieldCount(); ++I) {
        auto* F = dynamic_cast<TQVFormulaField*>(Record->GetField(I));
        // Only numeric fields with formulas switched on are touched; a blank formula leaves the
        // typed number as it is.
        if (!F || !IsNumericFieldKind(F->FieldKind()) || !F->FormulaEnabled()) continue;
        const String Text = F->Formula();
        if (IsBlank(Text)) continue;
        // The limits apply to the number as typed, before any display scale.
        const bool InRange = CheckFloatText(Text, 0, F->GetMinValue(), F->GetMaxValue());
        F->CalcFormula(InRange ? Text : String());
    }
    return true;
}
}  // namespace

void TCatUFRadItem::ApplyFormulas() {
    TMessagesEnabledScope Quiet(false);
    // Through the records the forms use, so that their fields' ranges apply to values from a host block.
    TDM_CatUFRad* Module = DM_CatUFRad();
    // Without the module's record the formulas are evaluated directly. No field ranges are applied
    // then, so a value that the record would reject is kept.
    if (!ApplyRecordFormulas(Module ? Module->R_CatItem : nullptr, this)) {
        auto Float = [](const String& Formula, double& Value) {
            if (IsBlank(Formula)) return;
            if (!EvaluateFloat(Formula, Value)) Value = EmptyFloat;
        };
        auto Int = [](const String& Formula, Integer& Value) {
            if (IsBlank(Formula)) return;
            if (!EvaluateInt(Formula, Value)) Value = EmptyInt;
        };
        Float(ForBmin, Bmin);
        Float(ForBmax, Bmax);
        Float(ForENL, ENL);
        Float(ForENSWL, ENSWL);
        Float(ForENLambdaWL, ENLambdaWL);
        Float(ForBstep, Bstep);
        Float(ForLmax, Lmax);
        Int(ForDnMin, DnMin);
        Int(ForDnMax, DnMax);
    }
    // Owners come before materials and thicknesses, because the layers may have been put in place
    // without them.
    SetLayerOwners();
    TDM_CatMat* Materials = DM_CatMat();
    for (TObjectCollection* List : {FTop, FBottom})
        for (TObject* O : *List) {
            auto* Layer = static_cast<TMatLayer*>(O);
            // Done before the test for a formula, so that layers with a plainly typed thickness
            // get their material too.
            Layer->ResolveMaterial();
            if (IsBlank(Layer->ForD())) continue;
            // The layer's own record applies its ranges in the same way; the lines after this are
            // the fallback without the materials module.
            if (ApplyRecordFormulas(Materials ? Materials->R_MatLayer : nullptr, Layer)) continue;
            double D = EmptyFloat;
            if (!EvaluateFloat(Layer->ForD(), D)) D = EmptyFloat;
            Layer->SetD(D);
        }
}

// ---- calculation ----

TUFRadFlux TCatUFRadItem::Calc(Byte DnIndex, double Tz, double dT, double tig, double tid, double b) const {
    // Each check that fails returns an empty result without a message, so the caller must test the
    // flux before using it.
    const TCatPipeItem* Pipe = FindPipe();
    if (!Pipe) return {};
    // The screed's conductivity: the last top layer of a lambda or resistance material with a thickness.
    double Lambda1 = EmptyFloat;
    bool Qualified = false;
    // Walks from the end of the top list and stops at the first match. Layers without a thickness
    // or a known material are passed over, and so are materials of other kinds.
    for (Integer I = FTop->Count() - 1; I >= 0 && !Qualified; --I) {
        auto* Layer = static_cast<TMatLayer*>(FTop->At(I));
        TCatMatItem0* Mat = Layer->Material();
        if (!Mat && Layer->ResolveMaterial()) Mat = Layer->Material();
        if (!Mat || !Given(Layer->GetD())) continue;
        if (dynamic_cast<TCatMatLamItem*>(Mat)) Lambda1 = Layer->Lambda();
        else if (dynamic_cast<TCatMatRItem*>(Mat)) Lambda1 = Layer->LambdaZast();
        else continue;
        Qualified = true;
    }
    if (!Qualified || Location == 255) return {};
    if (DnIndex >= Pipe->DnCount()) return {};
    // All temperatures must be given, even tid, which only the balance uses. The spacing b is a
    // divisor later, hence its lower limit.
    if (!Given(Tz) || !Given(dT) || !Given(tig) || !Given(tid) || !Given(b) || b < 0.01) return {};
    const double Da = Pipe->DoutAt(DnIndex);
    const double Di = Pipe->DinsAt(DnIndex);
    // A pipe without its inner diameter or conductivity has no wall resistance: no result.
    if (!Given(Da) || !Given(Di) || Di <= 0 || Di > Da || !Given(Pipe->Lambda) || Pipe->Lambda <= 0) return {};
    // Each other value of CalcMethod, the unset 255 included, goes to the EN calculation.
    if (CalcMethod == ufMethodBalance) {
        // Tested here because only the balance needs the screed's conductivity as a divisor.
        if (!Given(Lambda1) || Lambda1 <= 0) return {};
        return CalcBalance(Pipe, Lambda1, Da, Di, Tz, dT, tig, tid, b);
    }
    return CalcEN(Pipe, Da, Di, Tz, dT, tig, b);
}

TUFRadFlux TCatUFRadItem::CalcBalance(const TCatPipeItem* Pipe, double Lambda1, double Da, double Di, double Tz,
                                      double dT, double tig, double tid, double b) const {
    // No surface coefficient below the floor for another location.
    if (Location > ufLocOnGround) return {};
    bool Any = false;
    const double SumTop = SumR(FTop, 8, Any);
    if (SumTop <= 0) return {};
    const double SumBottom = SumR(FBottom, 7, Any);
    if (SumBottom <= 0) return {};
    // Each side is replaced by screed of the same resistance: 0.10 at a conductivity of 1.2 counts
    // as a thickness of 0.12.
    const double hTop = SumTop * Lambda1;
    const double hBottom = SumBottom * Lambda1;
    // Y is the distance from the pipe's axis to the equivalent surface, S the slanted one to the
    // point midway between two pipes. With Y = 0.15 and b = 0.2, S is about 0.180.
    const double Y1 = Da / 2 + hTop, Y2 = Da / 2 + hBottom;
    const double S1 = std::sqrt(Y1 * Y1 + b * b / 4), S2 = std::sqrt(Y2 * Y2 + b * b / 4);
    const double Pi = std::numbers::pi;

    TUFRadFlux R;
    // The coefficient below the floor. Between storeys it follows the ceiling temperature, with
    // 8.32 as the start while none is known; over a passage and on the ground it is fixed.
    auto AlphaDownFor = [&](double TCeiling) {
        switch (Location) {
            case ufLocBetweenStoreys:
                if (TCeiling == EmptyFloat) return 8.32;
                return 1.163 * std::pow(TCeiling - tid, 0.333) + 0.025 * (TCeiling - tid) + 0.055 * tid + 4.05;
            case ufLocOverPassage: return 25.0;
            default: return 4.0;
        }
    };
    R.AlphaUp = 11.63;
    R.AlphaDown = AlphaDownFor(EmptyFloat);
    // Approximate resistances upwards and downwards, used only to divide the pipe's circumference.
    // They keep the starting coefficients and are not renewed in the loop.
    const double W1 = (Y1 + S1) / (2 * Lambda1 * b) + 1 / (R.AlphaUp * b);
    const double W2 = (Y2 + S2) / (2 * Lambda1 * b) + 1 / (R.AlphaDown * b);
    R.qg = 0;
    R.qd = 0;
    // The loop starts from the mean water temperature; later passes use the temperature outside
    // the pipe wall.
    double tm = Tz - dT / 2;
    for (;;) {
        // Fluxes, surface temperatures and coefficients depend on each other and are repeated
        // until they settle. If the passes run out, the result is empty rather than half settled.
        if (R.Passes == UFRadMaxPasses) return {};
        ++R.Passes;
        const double PrevQg = R.qg, PrevQd = R.qd;
        const double dTup = tm - tig, dTdown = tm - tid;
        // With less than half a degree to either side the calculation stops. The coefficients are
        // emptied, and the fluxes stay as the pass before left them, 0 on the first pass.
        if (dTup < 0.5 || dTdown < 0.5) {
            R.AlphaUp = EmptyFloat;
            R.AlphaDown = EmptyFloat;
            return R;
        }
        const double q1 = dTup / W1, q2 = dTdown / W2;
        // The circumference is divided in proportion to the two estimated fluxes: with q1 = 60 and
        // q2 = 20, three quarters of it gives heat upwards and the rest downwards.
        const double Pg = Pi * Da * q1 / (q1 + q2);
        const double Pd = Pi * Da - Pg;
        // Resistance of the screed between that share of the pipe and the surface. The logarithm
        // and asinh need a spacing larger than the share; otherwise the check at the end of the
        // pass may reject the result.
        const double K1 = std::log(b / Pg) / (2 * Lambda1 * std::asinh((b - Pg) / (2 * hTop)));
        const double K2 = std::log(b / Pd) / (2 * Lambda1 * std::asinh((b - Pd) / (2 * hBottom)));
        R.qg = dTup / (b * (1 / (R.AlphaUp * b) + K1));
        R.qd = dTdown / (b * (1 / (R.AlphaDown * b) + K2));
        R.TFloor = R.qg / R.AlphaUp + tig;
        // On the ground there is no ceiling, so its temperature stays empty.
        R.TCeiling = Location == ufLocOnGround ? EmptyFloat : R.qd / R.AlphaDown + tid;
        // The coefficient for the next pass from the floor's excess over the room: 5 degrees give
        // about 10.5. A floor colder than the room gives NaN here, which the check below catches.
        R.AlphaUp = 8.92 * std::pow(R.TFloor - tig, 0.1);
        R.AlphaDown = AlphaDownFor(R.TCeiling);
        // Takes off the drop across the pipe wall. With qg = 80, b = 0.2, a wall conductivity of
        // 0.35 and diameters 0.020 and 0.016, it is about 1.6 degrees.
        tm = Tz - dT / 2 - (R.qg * b / (2 * Pi * Pipe->Lambda)) * std::log(Da / Di);
        // Geometry the method does not cover (a pipe wider than the spacing, a floor colder than the
        // room) gives no number: no result rather than one made of NaN.
        for (double V : {R.qg, R.qd, R.TFloor, R.AlphaUp, R.AlphaDown, tm})
            if (!std::isfinite(V)) return {};
        // Both fluxes must have settled; one alone may stand still while the other still moves.
        if (std::fabs(R.qg - PrevQg) < 0.1 && std::fabs(R.qd - PrevQd) < 0.1) break;
    }
    // The fixed value served the calculation only and is not reported for a floor on the ground.
    if (Location == ufLocOnGround) R.AlphaDown = EmptyFloat;
    return R;
}

TUFRadFlux TCatUFRadItem::CalcEN(const TCatPipeItem* Pipe, double Da, double Di, double Tz, double dT, double tig,
                                 double b) const {
    // Covering and screed from the top layers in list order.
    double RLambdaB = 0, ScreedR = 0, LambdaE = EmptyFloat, MaxD = EmptyFloat;
    bool InScreed = false;
    for (TObject* O : *FTop) {
        auto* Layer = static_cast<TMatLayer*>(O);
        const double R = Layer->R();
        if (!Given(R)) continue;
        const double Lambda = Layer->Lambda();
        // Layers count as covering until the first one with a conductivity of 0.6 or more. From
        // there on all belong to the screed, even poorer ones: 0.1, 1.2, 0.04 gives one covering
        // layer and two screed layers.
        if (!InScreed && !(Given(Lambda) && Lambda >= 0.6)) {
            RLambdaB += R;
            continue;
        }
        InScreed = true;
        ScreedR += R;
        const double D = Layer->GetD();
        // The thickest screed layer gives the conductivity; of equally thick ones the last wins.
        if (Given(D) && (MaxD == EmptyFloat || D >= MaxD)) {
            MaxD = D;
            LambdaE = Lambda;
        }
    }
    TUFRadFlux Res;
    // Without a screed lambda (no screed layer, or its thickest layer has no lambda) types A and C go on
    // and report it as their flux's lambda check does (code 2); the other types have nothing to compute.
    const bool HasLambdaE = InScreed && Given(LambdaE);
    if (!HasLambdaE) {
        if (ENRadiatorType != ufTypeA && ENRadiatorType != ufTypeC) return Res;
        LambdaE = EmptyFloat;
    }
    // Turns the resistance of all screed layers into one thickness at that conductivity: 0.05 at
    // 1.2 gives 0.06.
    const double su = HasLambdaE ? ScreedR * LambdaE : EmptyFloat;
    const double ThetaFMax = 29, Psi = 0, LambdaW = 1.0;
    // The sheath gets the pipe's own diameter and conductivity, which means a pipe without a
    // separate sheath.
    const double da = Da, sR = (Da - Di) / 2, LambdaR = Pipe->Lambda, dM = da, LambdaM = LambdaR;
    const double ThetaV = Tz, ThetaR = Tz - dT, ThetaI = tig, T = b;
    double DeltaThetaH = EmptyFloat, Phi = EmptyFloat, LambdaE1 = EmptyFloat, qG = EmptyFloat;
    // Each step runs only if those before it succeeded, so Code keeps the first error.
    Integer Code = LogMeanTempDiff(ThetaV, ThetaR, ThetaI, DeltaThetaH);
    if (Code == feOK) Code = LimitFactorPhi(ThetaFMax, ThetaI, Phi);
    if (Code == feOK) Code = StudCorrectedLambda(LambdaE, LambdaW, Psi, LambdaE1);
    switch (ENRadiatorType) {
        case ufTypeA:
        case ufTypeC:
            if (Code == feOK)
                Code = HeatFluxTypeAC(ThetaV, ThetaR, ThetaI, RLambdaB, LambdaE1, T, su, da, sR, LambdaR, dM, LambdaM,
                                      Res.qg);
            if (Code == feOK) Code = LimitCurveTypeAC(su, LambdaE1, T, ThetaFMax, ThetaI, DeltaThetaH, qG);
            // Types A and C show the reason to the user; the other types just leave the flux
            // empty.
            if (Code != feOK) ShowErrorText(FloorErrorText(Code));
            break;
        case ufTypeB:
            if (Code == feOK)
                Code = HeatFluxTypeB(ThetaV, ThetaR, ThetaI, RLambdaB, LambdaE1, T, su, da, ENL, ENSWL, ENLambdaWL, sR,
                                     LambdaR, dM, LambdaM, Res.qg);
            if (Code == feOK) LimitCurveTypeB(su, LambdaE1, ENSWL, ENLambdaWL, ENL, da, T, ThetaFMax, ThetaI, DeltaThetaH, qG);
            break;
        case ufTypeSurface:
            if (HeatFluxSurfaceElements(ThetaV, ThetaR, ThetaI, RLambdaB, LambdaE, T, su, da, sR, LambdaR, dM, LambdaM,
                                        Res.qg) == feOK)
                LimitSurfaceElements(ThetaFMax, ThetaI, DeltaThetaH, qG);
            break;
        default: break;
    }
    // Only the upward flux is filled by this method; the other members keep their initial values.
    // A NaN or infinity becomes the empty value callers test for.
    if (!Given(Res.qg)) Res.qg = EmptyFloat;
    return Res;
}

// ---- layouts ----

void TCatUFRadItem::WriteRecordValues(TObjectStream& S) const {
    // The count comes first, then name, tag and value for each field. It must equal the number of
    // fields written below, because the reader relies on it to find the layer lists.
    S.WriteInteger(23);
    auto Name = [&S](Integer I) { S.WriteString(QString::fromLatin1(UFRadRecordFields[I])); };
    Name(0), WriteText(S, GetSymbol());
    Name(1), WriteText(S, GetDescription());
    Name(2), WriteText(S, GetProducer());
    Name(3), WriteInt(S, GetTypProp(), String(), tgLookUp);
    Name(4), WriteText(S, FCatSymbol);
    Name(5), WriteBool(S, NeedOrder());
    Name(6), WriteBool(S, Removed());
    Name(7), WriteBool(S, Visible());
    Name(8), WriteBool(S, Predefinied());
    Name(9), WriteText(S, FPipeSymbol);
    // An unset 255 is written as it is; TakeByte turns it back into 255 on reading.
    Name(10), WriteInt(S, Location, String(), tgLookUp);
    Name(11), WriteFloat(S, Bmin, ForBmin);
    Name(12), WriteFloat(S, Bmax, ForBmax);
    Name(13), WriteFloat(S, ENL, ForENL);
    Name(14), WriteFloat(S, ENSWL, ForENSWL);
    Name(15), WriteFloat(S, ENLambdaWL, ForENLambdaWL);
    Name(16), WriteFloat(S, Bstep, ForBstep);
    Name(17), WriteFloat(S, Lmax, ForLmax);
    Name(18), WriteInt(S, DnMin, ForDnMin);
    Name(19), WriteInt(S, DnMax, ForDnMax);
    Name(20), WriteInt(S, FHumCond, String(), tgLookUp);
    Name(21), WriteInt(S, CalcMethod, String(), tgLookUp);
    Name(22), WriteInt(S, ENRadiatorType, String(), tgLookUp);
}

// Fields are recognised by name, so their order does not matter, and a field missing from the
// record keeps the value the item already had.
void TCatUFRadItem::ReadRecordValues(TObjectStream& S) {
    Need(S, 4);
    const Integer Count = S.ReadInteger();
    // Every field takes at least a name length and a tag.
    TStream* St = S.Stream();
    // Two bytes of length and one of tag make 3 bytes the least per field, so 23 fields need 69 or
    // more. The product is formed in 64 bits, so that a damaged count cannot overflow past the
    // check.
    if (Count < 0 || (St && int64_t(Count) * 3 > St->Size() - St->Position()))
        throw EReadError(QStringLiteral("Underfloor construction record holds %1 fields").arg(Count));
    for (Integer I = 0; I < Count; ++I) {
        const String Name = ReadRecString(S);
        // The value is read before the name is looked up, which keeps the stream in step for names
        // that are not known.
        const TRecValue V = ReadRecValue(S);
        Integer Field = -1;
        for (Integer F = 0; F < 23 && Field < 0; ++F)
            if (Name.compare(QLatin1String(UFRadRecordFields[F]), Qt::CaseInsensitive) == 0) Field = F;
        // A text or an empty number counts as false for the yes/no fields.
        const bool Flag = V.Tag != tgString && V.Number != 0 && V.Number != EmptyFloat;
        switch (Field) {
            case 0:
                // The symbol is set only when it differs, so an unchanged one does not go through
                // SetSymbol.
                if (V.Tag == tgString && V.Text != GetSymbol()) SetSymbol(V.Text);
                break;
            case 1: if (V.Tag == tgString) SetDescription(V.Text); break;
            case 2: if (V.Tag == tgString) SetProducer(V.Text); break;
            case 3: if (V.Tag != tgString) SetTyp(RoundToInt(V.Number)); break;
            case 4: if (V.Tag == tgString) FCatSymbol = V.Text; break;
            case 5: SetNeedOrder(Flag); break;
            case 6: SetRemoved(Flag); break;
            case 7: SetVisible(Flag); break;
            case 8: SetPredefinied(Flag); break;
            case 9: if (V.Tag == tgString) SetPipeSymbol(V.Text); break;
            case 10: Location = TakeByte(V); break;
            case 11: TakeFloat(V, Bmin, ForBmin); break;
            case 12: TakeFloat(V, Bmax, ForBmax); break;
            case 13: TakeFloat(V, ENL, ForENL); break;
            case 14: TakeFloat(V, ENSWL, ForENSWL); break;
            case 15: TakeFloat(V, ENLambdaWL, ForENLambdaWL); break;
            case 16: TakeFloat(V, Bstep, ForBstep); break;
            case 17: TakeFloat(V, Lmax, ForLmax); break;
            case 18: TakeInt(V, DnMin, ForDnMin); break;
            case 19: TakeInt(V, DnMax, ForDnMax); break;
            case 20: FHumCond = TakeByte(V); break;
            case 21: CalcMethod = TakeByte(V); break;
            case 22: ENRadiatorType = TakeByte(V); break;
            default: break;  // a field this item does not have
        }
    }
}

// The order of reading must match Store: base, record, top layers, bottom layers. Old layers are
// freed first, so loading into a used item does not add to them.
void TCatUFRadItem::Load(TObjectStream& S) {
    inherited::Load(S);
    ReadRecordValues(S);
    FTop->FreeAll();
    FBottom->FreeAll();
    FTop->Load(S);
    CheckLayers(FTop);
    FBottom->Load(S);
    CheckLayers(FBottom);
    SetLayerOwners();
}

void TCatUFRadItem::Store(TObjectStream& S) {
    inherited::Store(S);
    WriteRecordValues(S);
    FTop->Store(S);
    FBottom->Store(S);
}

void TCatUFRadItem::Load16(TObjectStream& S) {
    // The leading integer and other values read without a target are not kept, but they must be
    // read so that the following fields fall into place.
    S.ReadInteger();
    TSDPCatItem::Load16(S);  // the 16-bit base record has no picture symbol
    const Integer Loc = S.ReadSmallIntEmpty();
    // The 16-bit layout holds the location as a small integer; anything that does not fit 0 to 254
    // becomes the unset 255.
    Location = Loc >= 0 && Loc <= 254 ? Byte(Loc) : Byte(255);
    FHumCond = S.ReadByte();
    S.ReadReal48();
    S.ReadReal48();
    Bmin = S.ReadReal48();
    Bmax = S.ReadReal48();
    Bstep = S.ReadReal48();
    DnMin = S.ReadSmallIntEmpty();
    DnMax = S.ReadSmallIntEmpty();
    Lmax = S.ReadReal48();
    S.ReadShortStr(FPipeSymbol);
    FPipeSymbol = TrimStr(FPipeSymbol);
    FTop->FreeAll();
    FBottom->FreeAll();
    FTop->Load16(S);
    CheckLayers(FTop);
    S.ReadSmallInt();
    FBottom->Load16(S);
    CheckLayers(FBottom);
    S.ReadSmallInt();
    // Takes the two formula texts that have no counterpart in this item.
    String Dropped;
    S.ReadShortStr(Dropped);
    S.ReadShortStr(ForBmin);
    S.ReadShortStr(ForBmax);
    S.ReadShortStr(ForBstep);
    S.ReadShortStr(ForDnMin);
    S.ReadShortStr(ForDnMax);
    S.ReadShortStr(Dropped);
    S.ReadShortStr(ForLmax);
    // This layout knows neither the calculation method nor the EN values, so they are reset;
    // otherwise an item loaded twice would keep those of the earlier load.
    CalcMethod = 0;
    ENRadiatorType = 0;
    ENL = ENSWL = ENLambdaWL = 0;
    ForENL.clear();
    ForENSWL.clear();
    ForENLambdaWL.clear();
    FCatSymbol.clear();
    SetLayerOwners();
}

// Mirrors Load16 field by field, with zeros and empty texts where the reader discards. CalcMethod,
// the EN values and the catalogue symbol are lost in this layout.
void TCatUFRadItem::Store16(TObjectStream& S) {
    S.WriteInteger(0);
    TSDPCatItem::Store16(S);
    S.WriteSmallIntEmpty(Location == 255 ? EmptyInt : Integer(Location));
    S.WriteByte(FHumCond);
    S.WriteReal48(0);
    S.WriteReal48(0);
    S.WriteReal48(Bmin);
    S.WriteReal48(Bmax);
    S.WriteReal48(Bstep);
    S.WriteSmallIntEmpty(DnMin);
    S.WriteSmallIntEmpty(DnMax);
    S.WriteReal48(Lmax);
    // A symbol or formula longer than 255 bytes raises an error here, when part of the item is
    // already in the stream.
    WriteShortString(S, FPipeSymbol);
    FTop->Store16(S);
    S.WriteSmallInt(0);
    FBottom->Store16(S);
    S.WriteSmallInt(0);
    WriteShortString(S, String());
    for (const String* F : {&ForBmin, &ForBmax, &ForBstep, &ForDnMin, &ForDnMax}) WriteShortString(S, *F);
    WriteShortString(S, String());
    WriteShortString(S, ForLmax);
}

void TCatUFRadItem::Pack() {
    inherited::Pack();
    FTop->DeleteEmpty();
    FBottom->DeleteEmpty();
}

// A new data member must be added here as well as to the record, or copies would lose it without
// notice.
void TCatUFRadItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatUFRadItem> D(Dest);
    inherited::CopyTo(Dest);
    TCatUFRadItem* C = D.Get();
    C->FPipeSymbol = FPipeSymbol;
    C->FCatSymbol = FCatSymbol;
    C->Location = Location;
    C->Bmin = Bmin, C->Bmax = Bmax, C->Bstep = Bstep, C->Lmax = Lmax;
    C->ForBmin = ForBmin, C->ForBmax = ForBmax, C->ForBstep = ForBstep, C->ForLmax = ForLmax;
    C->DnMin = DnMin, C->DnMax = DnMax, C->ForDnMin = ForDnMin, C->ForDnMax = ForDnMax;
    C->CalcMethod = CalcMethod;
    C->ENRadiatorType = ENRadiatorType;
    C->ENL = ENL, C->ENSWL = ENSWL, C->ENLambdaWL = ENLambdaWL;
    C->ForENL = ForENL, C->ForENSWL = ForENSWL, C->ForENLambdaWL = ForENLambdaWL;
    // The layers are copied one by one, so the copy can be edited without touching this item.
    // Their owners are set afterwards to the copy's own lists.
    CopyLayers(FTop, C->FTop);
    CopyLayers(FBottom, C->FBottom);
    C->SetLayerOwners();
    D.Commit();
}

void TCatUFRadItem::ResolveLinks(TCustomCat* Cat) {
    inherited::ResolveLinks(Cat);
    // Owners are set before the materials are resolved, in case the layers came in without them.
    SetLayerOwners();
    TDM_CatMat* Mat = DM_CatMat();
    for (TObjectCollection* List : {FTop, FBottom})
        for (TObject* O : *List) {
            auto* Layer = static_cast<TMatLayer*>(O);
            // Materials that were found are also added to the list of used materials, when that
            // lookup exists.
            if (Layer->ResolveMaterial() && Mat && Mat->LUp_UsedMat) Mat->LUp_UsedMat->AddItem(Layer->Material());
        }
}

// Made at the first call and kept until the program ends. The pointer stays owned by this
// function, so callers must not delete it.
TFileVerInfo* UFRadVerInfo() {
    static std::unique_ptr<TFileVerInfo> Info;
    if (!Info) Info = std::make_unique<TFileVerInfo>(true, QStringLiteral("ZALCDUFR1.00"));
    return Info.get();
}

void InitializeUnderfloor() {
    StartModule("underfloor", [] {
        // Pipes and materials are started first because the constructions refer to both by symbol.
        // The item's class must be registered before a catalogue holding such items is read.
        InitializePipes();
        InitializeMaterials();
        RegisterStreamClass<TCatUFRadItem>();
        UFRadVerInfo();
        RegisterStringTable(QStringLiteral(":/catalogs/underfloor/Underfloor.str"));
        RegisterClasses({TDM_CatUFRad::StaticClass(), TF_UFRadCalc::StaticClass(), TF_CatUFRadItem::StaticClass()});
    });
}
