// TStrings properties of components in form resources: `Items.Strings = (...)`.
#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Checks that a string list property of a component survives the round trip through form text. The
// holder publishes its list through the reflection table, the reader fills it from the dotted name
// in the text, and the writer produces text that a second holder reads back. A counter driven by
// the list's change event shows how often a read reports a change.
class TLinesHolder : public TComponent {
    DECLARE_CLASS(TLinesHolder, TComponent)
public:
    explicit TLinesHolder(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TStringList>()) {
        FItems->OnChange = [this](TObject*) { ++Changes; };
    }
    TStrings* Items() const { return FItems.get(); }
    // FItems itself stays the same object, so the OnChange handler set in the constructor keeps
    // counting after an assignment.
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int Changes = 0;

private:
    std::unique_ptr<TStringList> FItems;
};

BEGIN_CLASS(TLinesHolder, TComponent)
    PROPERTY("Items", &TLinesHolder::Items, &TLinesHolder::SetItems)
END_CLASS
}  // namespace

TEST(StringsInFormResources, ReadAndWriteTheStringsList) {
    RegisterClass(TLinesHolder::StaticClass());
    TLinesHolder Holder(nullptr);
    // Puts a line in first, so that a reader which appended would leave five lines instead of
    // four.
    Holder.Items()->Add("replaced by the resource");
    ReadComponentFromText(QString::fromUtf8("object Holder: TLinesHolder\n"
                                            "  Items.Strings = (\n"
                                            "    'Default'\n"
                                            "    'Łączniki'\n"
                                            "    'it''s'\n"
                                            "    '')\n"
                                            "end\n"),
                          &Holder);
    // The doubled quote stands for one, and the last '' counts as an empty fourth line.
    EXPECT_EQ(Holder.Items()->ToStringList(), QStringList({"Default", QString::fromUtf8("Łączniki"), "it's", ""}));
    EXPECT_EQ(Holder.Changes, 2);  // the Add above, then one for the whole list

    const String Text = WriteComponentToText(&Holder);
    EXPECT_TRUE(Text.contains("Items.Strings = (")) << Text.toStdString();
    TLinesHolder Back(nullptr);
    ReadComponentFromText(Text, &Back);
    EXPECT_TRUE(Back.Items()->Equals(Holder.Items()));

    // An empty list leaves the property out.
    TLinesHolder Empty(nullptr);
    Empty.SetName("Empty");
    EXPECT_FALSE(WriteComponentToText(&Empty).contains("Items")) << WriteComponentToText(&Empty).toStdString();
    UnRegisterClass(TLinesHolder::StaticClass());
}
