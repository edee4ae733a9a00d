#pragma once
// The pipes of a project: up to 16 pipe types ("A0" ... "A15"), each naming a pipe of the catalogue by its
// display symbol and carrying per diameter the project's own limits, deposit, roughness and insulation.
// A value without a formula follows the pipe's row (the roughness the pipe's k, the deposit 0). The pipe
// is looked up in the pipe catalogues at every use, so a catalogue read again never leaves a stale item.
#include "objects/Streamable.h"
#include "objects/tools/Tools.h"

#include <functional>
#include <memory>
#include <vector>

class TCatPipeItem;
class TPipeDnItem;
class TProjectPipeData;

class TProjectPipeDnData : public TLinesItem {
    DECLARE_CLASS(TProjectPipeDnData, TLinesItem)
public:
    explicit TProjectPipeDnData(TProjectPipeData* Owner = nullptr) : FOwner(Owner) {}

    bool Enabled = true;
    Integer DnomStore = EmptyInt;
    Integer Dnom() const { return DnomStore; }
    // The pipe's row of this diameter (nil without pipe or row).
    TPipeDnItem* Row() const;
    double Dout() const;
    double Dins() const;

    // The values: the own value when its formula is given or there is no pipe, else the pipe's.
    double WminH2O() const;
    double WmaxH2O() const;
    double WminCyr() const;
    double WmaxCyr() const;
    double RmaxH2O() const;
    double RmaxCyr() const;
    double GK() const;
    double K() const;
    double GIns() const { return FGIns; }
    void SetWminH2O(double V) { FWminH2O = V; }
    void SetWmaxH2O(double V) { FWmaxH2O = V; }
    void SetWminCyr(double V) { FWminCyr = V; }
    void SetWmaxCyr(double V) { FWmaxCyr = V; }
    void SetRmaxH2O(double V) { FRmaxH2O = V; }
    void SetRmaxCyr(double V) { FRmaxCyr = V; }
    void SetGK(double V) { FGK = V; }
    void SetK(double V) { FK = V; }
    void SetGIns(double V) { FGIns = V; }
    String ForWminH2O, ForWmaxH2O, ForWminCyr, ForWmaxCyr, ForRmaxH2O, ForRmaxCyr, ForGK, ForK, ForGIns;
    String DisplaySymbolIns;
    String Remarks;

    void GetLineText(Integer Line, Integer Arg, String& Text) override;

private:
    // The own value V, or From of the pipe when F is blank and there is a pipe.
    double Pick(double V, const String& F, const std::function<double(const TCatPipeItem*, const TPipeDnItem*)>& From) const;
    TProjectPipeData* FOwner;
    double FWminH2O = EmptyFloat, FWmaxH2O = EmptyFloat, FWminCyr = EmptyFloat, FWmaxCyr = EmptyFloat;
    double FRmaxH2O = EmptyFloat, FRmaxCyr = EmptyFloat, FGK = EmptyFloat, FK = EmptyFloat, FGIns = EmptyFloat;
};

class TProjectPipeData : public TLinesItem {
    DECLARE_CLASS(TProjectPipeData, TLinesItem)
public:
    explicit TProjectPipeData(Integer TypeNumber = 0) : FTypeNumber(TypeNumber) {}

    // "A" + the type number.
    String TypStr() const { return QStringLiteral("A") + QString::number(FTypeNumber); }
    Integer TypeNumber() const { return FTypeNumber; }
    String DisplaySymbol() const { return FDisplaySymbol; }
    // A new symbol empties the diameters; a pipe of that display symbol takes its place (the symbol as
    // the pipe writes it) with one diameter per row, enabled unless withdrawn or not recommended.
    void SetDisplaySymbol(const String& Value);
    String Remarks;
    // The pipe named (nil when the catalogues have none of that symbol).
    TCatPipeItem* Pipe() const;

    Integer DnCount() const { return Integer(FDn.size()); }
    TProjectPipeDnData* Dn(Integer Index) const;

    void GetLineText(Integer Line, Integer Arg, String& Text) override;

private:
    Integer FTypeNumber;
    String FDisplaySymbol;
    std::vector<std::unique_ptr<TProjectPipeDnData>> FDn;
};

// Told of a pipe that a project type took (the pipe module adds it to its list of project pipes).
std::function<void(TProjectPipeData* Data, TCatPipeItem* Pipe)>& ProjectPipeTaken();
