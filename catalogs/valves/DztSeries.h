#pragma once
// A valve series (300): valves of one catalogue grouped under one symbol. It answers the valve interface
// by choosing a member by DN, by flow or by side; its flag words are the union of its members' words,
// built by link resolution (not stored).
//
// Layout A: the base record, symbol (TAB display symbol), description, producer, picture symbol, the
// members (a collection of TSeriesItem). Layout B: Int16 Typ (read as stored, written in the legacy
// vocabulary), symbol, description, producer (with its '~'/'-' mark), the members.
//
// A series without members answers no member, an empty Kv and empty drops.
#include "DztItems.h"

class TCatDztSeriesItem : public TCatDztItem0 {
    DECLARE_CLASS(TCatDztSeriesItem, TCatDztItem0)
    DECLARE_REG_CODE(300)
public:
    TCatDztSeriesItem();
    ~TCatDztSeriesItem() override;

    String GetSymbol() const override { return FSymbol; }
    void SetSymbol(const String& V) override { FSymbol = TrimStr(V); }
    String GetDescription() const override { return FDescription; }
    void SetDescription(const String& V) override { FDescription = TrimStr(V); }
    String GetProducer() const override { return FProducer; }
    void SetProducer(const String& V) override { FProducer = TrimStr(V); }
    bool GetSeries() const override { return true; }

    // ---- members ----
    Integer MemberCount() const { return FMembers->Count(); }
    TSeriesItem* Member(Integer Index) const { return static_cast<TSeriesItem*>(FMembers->At(Index)); }
    // The member's item as a valve; nil when unresolved.
    TCatDztOrFittItem0* MemberValve(Integer Index) const;
    // The members from Index on move up; at or beyond the count: appended. Owned from here on.
    void InsertMember(Integer Index, TSeriesItem* Member);
    void DeleteMember(Integer Index) { FMembers->AtFree(Index); }
    TObjectCollection* Members() const { return FMembers; }
    TCatDztOrFittItem0* GetSeriesMemberItem(Integer Index) const override { return MemberValve(Index); }

    // ---- member choice ----
    TCatDztOrFittItem0* SelectMemberForFlow(double Q) const;
    TCatDztOrFittItem0* MemberForDn(Integer DnIndex, Integer& J) const;
    TCatDztOrFittItem0* FirstMemberForDn(Integer DnIndex) const;
    TCatDztOrFittItem0* LastMemberForDn(Integer DnIndex) const;

    // ---- valve interface ----
    LongWord GetUsageFlags() const override { return FUsageFlags; }
    void SetUsageFlags(LongWord V) override { FUsageFlags = V; }
    Integer GetInstallFlags() const override { return FInstallFlags; }
    void SetInstallFlags(Integer V) override { FInstallFlags = V; }
    Integer GetDnSet() const override;
    Integer GetConn1DnSet(Byte A, Byte B) const override;
    Integer GetDn(Integer DnIndex) const override;
    Integer GetConn1Dn(Integer DnIndex) const override;
    Integer GetConn2Dn(Integer DnIndex) const override;
    bool HasDn(double Dn) const override;
    bool HasConn1Dn(double Dn) const override;
    bool HasConn2Dn(Byte Conn1DnIndex, double Dn) const override;
    bool HasConn3Dn(Byte DnIndex1, Byte DnIndex2, double Dn) const override;
    double GetKv(Integer DnIndex, double Q) const override;
    double GetDp(Integer DnIndex, double Q) const override;
    double GetDpThrottled(Integer DnIndex, Integer Mode, double Q) const override;

    // ---- catalogue item ----
    void ResolveLinks(TCustomCat* Cat) override;
    void AfterResolveLinks() override;
    void Pack() override;
    void CopyTo(TStreamableObject*& Dest) const override;
    void Load(TObjectStream& S) override;
    void Load16(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void Store16(TObjectStream& S) override;

private:
    // Union of a set over the selectable members, else over all.
    template <class F> Integer UnionOver(F Set) const;
    String FSymbol, FDescription, FProducer;
    TObjectCollection* FMembers;
    LongWord FUsageFlags = 0;
    Integer FInstallFlags = 0;
};
