// The form-text reader and nesting: objects, lists and collections nest up to 256 levels together;
// deeper text is refused with a read error instead of exhausting the stack.
#include "platform/core/FormResources.h"

#include <gtest/gtest.h>

namespace {
String NestedObjects(int Levels) {
    return QStringLiteral("object O: TThing\n").repeated(Levels) + QStringLiteral("end\n").repeated(Levels);
}

// The root object holds one property whose value is Levels lists or collections inside each other.
String NestedValues(int Levels, bool Collections) {
    String Open = Collections ? QStringLiteral("<item A = ") : QStringLiteral("(");
    String Close = Collections ? QStringLiteral(" end>") : QStringLiteral(")");
    const String V = Open.repeated(Levels) + (Collections ? QStringLiteral("1") : QString()) + Close.repeated(Levels);
    return QStringLiteral("object Root: TThing\n  Value = ") + V + QStringLiteral("\nend\n");
}

TEST(FormTextNesting, UpTo256LevelsAreReadDeeperIsARefusal) {
    struct TCase {
        const char* Name;
        String Text;
        bool Ok;
    };
    const TCase Cases[] = {
        {"objects 256", NestedObjects(256), true},
        {"objects 257", NestedObjects(257), false},
        {"objects 100000", NestedObjects(100000), false},
        {"lists 255 in the root", NestedValues(255, false), true},
        {"lists 256 in the root", NestedValues(256, false), false},
        {"lists 200000", NestedValues(200000, false), false},
        {"collections 255 in the root", NestedValues(255, true), true},
        {"collections 256 in the root", NestedValues(256, true), false},
        {"collections 50000", NestedValues(50000, true), false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Ok) {
            EXPECT_NO_THROW(ParseFormText(C.Text));
            continue;
        }
        try {
            ParseFormText(C.Text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& E) {
            EXPECT_TRUE(E.Message().contains(QLatin1String("Nesting deeper than 256 levels"))) << E.Message().toStdString();
        }
    }
}
}  // namespace

namespace {
// Identifiers in form text: letters, digits and '_' of ASCII, characters just outside those ranges
// and beyond ASCII end them (and so break the line), as names of properties, objects and values.
TEST(FormTextIdentifiers, EndAtTheFirstCharacterOutsideTheirRanges) {
    struct TCase {
        const char16_t* Name;
        bool Ok;
    };
    const TCase Cases[] = {
        {u"a", true},    {u"Z", true},    {u"_", true},    {u"z9_A0", true}, {u"Font.Name", true},
        {u"@a", false},  {u"[a", false},  {u"`a", false},  {u"{a", false},   {u"0a", false},
        {u"a/", false},  {u"a:", false},  {u"a@", false},  {u"a[", false},   {u"a`", false},
        {u"a{", false},  {u"\u0141a", false}, {u"a\u0161", false}, {u"a.", false}, {u"a.0", false},
        // Words that open or close an object, standing as (the start of) a property's name.
        {u"End", true},  {u"object", true}, {u"Inherited.Left", true}, {u"end.X", true}, {u"endless", true},
        {u"INLINE_2", true},
    };
    for (const TCase& C : Cases) {
        const String Name = QString::fromUtf16(C.Name);
        SCOPED_TRACE(Name.toStdString());
        const String Text = QStringLiteral("object O: TThing\n  ") + Name + QStringLiteral(" = X\nend\n");
        if (!C.Ok) {
            EXPECT_THROW(ParseFormText(Text), EReadError);
            continue;
        }
        const TFormObject O = ParseFormText(Text);
        ASSERT_EQ(O.Properties.size(), 1u);
        EXPECT_EQ(O.Properties[0].Name, Name);
        // The same word as a value and as an object's class.
        if (!Name.contains(QLatin1Char('.'))) {
            EXPECT_EQ(ParseFormText(QStringLiteral("object O: TThing\n  V = ") + Name + QStringLiteral("\nend\n"))
                          .Properties[0].Value.Str,
                      Name);
            EXPECT_EQ(ParseFormText(QStringLiteral("object O: ") + Name + QStringLiteral("\nend\n")).ClassName, Name);
        }
    }
}
}  // namespace
