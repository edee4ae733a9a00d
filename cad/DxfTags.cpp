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
        if (D >= -9.2e18 && D <= 9.2e18) return int64_t(D);
        return Default;
    }
    return R;
}

uint64_t DxfToHandle(std::string_view Value) {
    const std::string_view V = DxfTrim(Value);
    uint64_t R = 0;
    const auto [Ptr, Ec] = std::from_chars(V.data(), V.data() + V.size(), R, 16);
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
