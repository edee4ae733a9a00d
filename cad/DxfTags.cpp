/*
 * Reads tag values in place: conversions turn raw bytes into numbers and handles, and the object's
 * getters find the first tag of a code by a linear scan and convert its value. A missing or
 * unreadable value gives a default or 0, not an error. The two text methods join pieces spread
 * over several tags into a new string, while the returned views point into bytes held elsewhere
 * and live no longer than those.
 */
#include "cad/DxfTags.h"

#include <charconv>

std::string_view DxfTrim(std::string_view Value) {
    size_t B = 0, E = Value.size();
    while (B < E && (Value[B] == ' ' || Value[B] == '\t')) ++B;
    while (E > B && (Value[E - 1] == ' ' || Value[E - 1] == '\t' || Value[E - 1] == '\r')) --E;
    return Value.substr(B, E - B);
}

double DxfToDouble(std::string_view Value, double Default) {
    const std::string_view V = DxfTrim(Value);
    if (V.empty()) return Default;
    const char* B = V.data();
    // from_chars takes a minus sign but no plus, so a plus is stepped over first.
    if (*B == '+') ++B;
    double R = 0;
    const auto [Ptr, Ec] = std::from_chars(B, V.data() + V.size(), R);
    if (Ec != std::errc() || Ptr == B) return Default;
    return R;
}

int64_t DxfToInt(std::string_view Value, int64_t Default) {
    const std::string_view V = DxfTrim(Value);
    if (V.empty()) return Default;
    const char* B = V.data();
    if (*B == '+') ++B;
    int64_t R = 0;
    const auto [Ptr, Ec] = std::from_chars(B, V.data() + V.size(), R);
    if (Ec != std::errc() || Ptr == B) {
        // Some writers put integers as reals ("1.0").
        const double D = DxfToDouble(V, double(Default));
        // Reached when no integer starts the value (".5" gives 0) or when it overflows. The bounds
        // keep the cast within int64_t, and a NaN fails both comparisons and gives the default.
        if (D >= -9.2e18 && D <= 9.2e18) return int64_t(D);
        return Default;
    }
    return R;
}

uint64_t DxfToHandle(std::string_view Value) {
    const std::string_view V = DxfTrim(Value);
    uint64_t R = 0;
    const auto [Ptr, Ec] = std::from_chars(V.data(), V.data() + V.size(), R, 16);
    // The whole value must be hexadecimal: "1F" gives 31, but "1G" gives 0 and not 1, which would
    // be the handle of another object.
    if (Ec != std::errc() || Ptr != V.data() + V.size()) return 0;
    return R;
}

const TDxfTag* TDxfObject::Find(int Code, size_t Start) const {
    for (size_t I = Start; I < FTags.size(); ++I)
        if (FTags[I].Code == Code) return &FTags[I];
    return nullptr;
}

std::string_view TDxfObject::String(int Code, std::string_view Default) const {
    const TDxfTag* T = Find(Code);
    return T ? T->Value : Default;
}

namespace {
// The tags of a subclass: after its "100 Name" up to the next 100; empty when it has none.
std::span<const TDxfTag> Subclass(std::span<const TDxfTag> Tags, std::string_view Name) {
    size_t I = 0;
    while (I < Tags.size() && !(Tags[I].Code == 100 && DxfTrim(Tags[I].Value) == Name)) ++I;
    if (I == Tags.size()) return {};
    // Steps past the 100 marker itself, so the span starts at the first tag of the part.
    size_t End = ++I;
    while (End < Tags.size() && Tags[End].Code != 100) ++End;
    return Tags.subspan(I, End - I);
}
}  // namespace

std::string TDxfObject::TextValue() const {
    std::string Value;
    if (const auto Part = Subclass(FTags, "AcDbText"); !Part.empty()) {
        bool Found = false;
        for (const TDxfTag& T : Part)
            if (T.Code == 3 || T.Code == 1) {
                Value += T.Value;
                Found = true;
            }
        if (Found) return Value;
    }
    const TDxfTag* Last = Find(1);
    if (!Last) return {};
    const size_t End = size_t(Last - FTags.data());
    size_t First = End;
    while (First > 0 && FTags[First - 1].Code == 3) --First;
    for (size_t I = First; I <= End; ++I) Value += FTags[I].Value;
    return Value;
}

std::string TDxfObject::AttributePrompt() const {
    std::string Prompt;
    if (const auto Part = Subclass(FTags, "AcDbAttributeDefinition"); !Part.empty()) {
        for (const TDxfTag& T : Part)
            if (T.Code == 3) Prompt += T.Value;
        return Prompt;
    }
    const TDxfTag* Value = Find(1);
    // Starting after the value's 1 passes over the 3s before it, which are pieces of the value.
    const TDxfTag* T = Find(3, Value ? size_t(Value - FTags.data()) + 1 : 0);
    return T ? std::string(T->Value) : std::string();
}

double TDxfObject::Double(int Code, double Default) const {
    const TDxfTag* T = Find(Code);
    return T ? DxfToDouble(T->Value, Default) : Default;
}

int64_t TDxfObject::Int(int Code, int64_t Default) const {
    const TDxfTag* T = Find(Code);
    return T ? DxfToInt(T->Value, Default) : Default;
}

uint64_t TDxfObject::Handle(int Code) const {
    const TDxfTag* T = Find(Code);
    return T ? DxfToHandle(T->Value) : 0;
}
