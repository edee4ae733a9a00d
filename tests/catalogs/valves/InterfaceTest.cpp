// The selection interface beyond the hydraulics: rows only of the kind's class, the DN text of a lookup
// entry, the spare slots, and the valve module's blocks and information window through its services.
#include "TestSupport.h"
#include "ValveTestSupport.h"

#include "catalogs/valves/DztModuleSeam.h"
#include "components/LookUps.h"

namespace {

TDztKvDNItem* KvRow(double Kv) {
    auto* R = new TDztKvDNItem;
    R->Kv = Kv;
    return R;
}

}  // namespace

// A row of another class (even a descendant, whose record would be misread) is refused: the valve keeps
// its rows and the row stays the caller's.
TEST(ValveInterface, RowsOfAnotherClassAreRefused) {
    TCatDztKvItem V;
    V.InsertRow(0, KvRow(1.0));
    struct TCase {
        const char* Name;
        TDztDNItem0* Row;
    };
    const TCase Cases[] = {{"flow-meter row (a descendant)", new TDztFMDNItem},
                           {"preset row", new TDztDNPresetItem},
                           {"nil", nullptr}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TDztDNItem0> Row(C.Row);
        EXPECT_THROW(V.InsertRow(0, Row.get()), EInvalidCast);
        EXPECT_EQ(V.GetDnCount(), 1);
        EXPECT_EQ(V.KvRow(0)->Kv, 1.0);
    }
    // The kind's own class goes in; so does it for a kind whose rows come only from files.
    V.InsertRow(5, KvRow(2.0));
    EXPECT_EQ(V.KvRow(1)->Kv, 2.0);
    TCatDztRQItem Rq;
    Rq.InsertRow(0, new TRQDnItem);
    EXPECT_EQ(Rq.GetDnCount(), 1);
    std::unique_ptr<TDztDNItem0> Wrong(new TTVCyrDztDNItem);
    TCatDztRKvItem Preset;
    EXPECT_THROW(Preset.InsertRow(0, Wrong.get()), EInvalidCast) << "a circulation row in a presettable valve";
    EXPECT_EQ(Preset.GetDnCount(), 0);

    // The same for the preset rows of a DN row.
    TDztDNPresetItem Row;
    std::unique_ptr<TDztDNOrPresetItem0> Rq1(new TRQPresetItem);
    EXPECT_THROW(Row.InsertPreset(0, Rq1.get()), EInvalidCast);
    EXPECT_EQ(Row.PresetCount(), 0);
    Row.InsertPreset(0, new TKvPresetItem);
    EXPECT_EQ(Row.PresetCount(), 1);
}

// The DN text of the DN index a lookup entry answers, by the kind of connection 1.
TEST(ValveInterface, DnTextOfALookupEntry) {
    TCatDztKvItem V;
    TLookUpItem Entry;
    String Text = "old";
    struct TCase {
        Integer Conn1;
        Integer Id;
        bool WithWall;
        const char* Expected;
    };
    const TCase Cases[] = {
        {5, 2, false, "20"},         // steel: DN 20
        {5, 2, true, "20"},          // the steel text has no wall
        {200, 0, false, "14"},       // metric thread 14
        {220, 3, false, "15"},       // copper 15
        {5, 19, false, ""},          // beyond the steel table
        {5, -1, false, ""},          // no DN index
        {5, 255, false, ""},         // the absent DN
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Id);
        V.SetConnType(1, C.Conn1);
        Entry.SetId(C.Id);
        V.GetDnText(&Entry, C.WithWall, Text);
        EXPECT_EQ(Text.toStdString(), C.Expected);
    }
    V.SetConnType(1, 200);
    Entry.SetId(0);
    V.GetDnText(&Entry, true, Text);
    EXPECT_TRUE(Text.startsWith("14")) << Text.toStdString();
    EXPECT_GT(Text.size(), 2) << "with the wall";
    V.GetDnText(nullptr, false, Text);
    EXPECT_TRUE(Text.isEmpty()) << "no entry";
}

TEST(ValveInterface, SpareSlotsAnswerTheirFixedValues) {
    TCatDztKvItem V;
    const TCatDztOrFittItem0& I = V;
    EXPECT_TRUE(I.GetSpareText().isEmpty());
    EXPECT_EQ(I.GetSpareDnIndex(7), 7);
    EXPECT_EQ(I.GetSpareDnIndex(255), 255);
    EXPECT_EQ(I.GetSpareInteger(), 0);
    EXPECT_EQ(I.GetSpareEmptyDouble(), EmptyFloat);
    EXPECT_EQ(I.GetSpareDouble(), 0.0);
    EXPECT_EQ(I.GetSpareZero(), 0);
}

namespace {

// Services that record what the items asked and answer blocks for the names they know.
class TRecordingServices : public IDztModuleServices {
public:
    TObject Picture, Named, DefaultDiagram, DefaultPlan;
    std::vector<std::string> Asked;
    TCatDztOrFittItem0* Shown = nullptr;
    void ShowItemInfo(TComponent*, TCatDztOrFittItem0* Item) override { Shown = Item; }
    TObject* PictureBlock(const String& Symbol) override {
        Asked.push_back("picture " + Symbol.toStdString());
        return Symbol == "P" ? &Picture : nullptr;
    }
    TObject* BlockBySymbol(const String& Symbol, Integer A, Integer B) override {
        Asked.push_back("block " + Symbol.toStdString() + " " + std::to_string(A) + " " + std::to_string(B));
        return Symbol == "KNOWN" ? &Named : nullptr;
    }
    TObject* DefaultDiagramBlock(Integer Typ, Integer, Integer) override {
        Asked.push_back("diagram " + std::to_string(Typ));
        return &DefaultDiagram;
    }
    TObject* DefaultPlanBlock(Integer Typ, Integer, Integer) override {
        Asked.push_back("plan " + std::to_string(Typ));
        return &DefaultPlan;
    }
};

}  // namespace

// Without the valve module there is nothing: no block and no window. With it, a symbol's block, else the
// module's default for the type.
TEST(ValveInterface, BlocksAndInformationWindowThroughTheModule) {
    TCatDztKvItem V;
    V.SetTyp(3);
    V.SetPictureSymbol("P");
    V.SetBlockForDiagramSymbol("KNOWN");
    V.SetBlockForPlanSymbol("UNKNOWN");
    EXPECT_EQ(V.GetPictureBlock(), nullptr);
    EXPECT_EQ(V.GetBlockForDiagram(), nullptr);
    EXPECT_EQ(V.GetBlockForPlan(1, 2), nullptr);
    V.ShowInfo(nullptr);  // nothing to show, no error

    TRecordingServices Module;
    SetDztModuleServices(&Module);
    EXPECT_EQ(V.GetPictureBlock(), &Module.Picture);
    EXPECT_EQ(V.GetBlockForDiagram(), &Module.Named) << "the forms ask with 0 and 0";
    EXPECT_EQ(V.GetBlockForPlan(1, 2), &Module.DefaultPlan) << "an unknown symbol falls back to the type's";
    V.SetBlockForDiagramSymbol("");
    EXPECT_EQ(V.GetBlockForDiagram(4, 5), &Module.DefaultDiagram) << "no symbol: the type's, not looked up";
    V.ShowInfo(nullptr);
    EXPECT_EQ(Module.Shown, &V);
    SetDztModuleServices(nullptr);
    const std::vector<std::string> Expected = {"picture P", "block KNOWN 0 0", "block UNKNOWN 1 2", "plan 3", "diagram 3"};
    EXPECT_EQ(Module.Asked, Expected);
    EXPECT_EQ(V.GetPictureBlock(), nullptr) << "the null services again";
}
