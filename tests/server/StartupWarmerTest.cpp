// Start-up's worker: the tables it makes while the main thread registers and looks up the same
// classes, that it ends quietly whatever it meets, and the memory it makes present ahead.
#include "server/StartupWarmer.h"

#include "platform/core/FormResources.h"
#include "platform/core/Reflection.h"
#include "platform/windows/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
ENUM(TWarmProbeShade, wpPale, wpDeep)

class TWarmProbeFont : public TPersistent {
    DECLARE_CLASS(TWarmProbeFont, TPersistent)
public:
    Integer Size = 8;
};
BEGIN_CLASS(TWarmProbeFont, TPersistent)
    PROPERTY("Size", &TWarmProbeFont::Size, &TWarmProbeFont::Size)
END_CLASS

class TWarmProbeItem : public TComponent {
    DECLARE_CLASS(TWarmProbeItem, TComponent)
public:
    using TComponent::TComponent;
    TWarmProbeFont* Font() const { return FFont.get(); }
    void SetFont(TWarmProbeFont*) {}
    std::unique_ptr<TWarmProbeFont> FFont = std::make_unique<TWarmProbeFont>();
    TWarmProbeShade Shade = wpPale;
    String Caption;
};
BEGIN_CLASS(TWarmProbeItem, TComponent)
    PROPERTY("Font", &TWarmProbeItem::Font, &TWarmProbeItem::SetFont)
    PROPERTY("Shade", &TWarmProbeItem::Shade, &TWarmProbeItem::Shade)
    PROPERTY("Caption", &TWarmProbeItem::Caption, &TWarmProbeItem::Caption)
END_CLASS

// The module's ancestor has a form of its own, naming a class the module's form does not.
class TWarmProbeBase : public TComponent {
    DECLARE_CLASS(TWarmProbeBase, TComponent)
public:
    using TComponent::TComponent;
    Integer Version = 0;
};
BEGIN_CLASS(TWarmProbeBase, TComponent)
    PROPERTY("Version", &TWarmProbeBase::Version, &TWarmProbeBase::Version)
END_CLASS

class TWarmProbeModule : public TWarmProbeBase {
    DECLARE_CLASS(TWarmProbeModule, TWarmProbeBase)
public:
    using TWarmProbeBase::TWarmProbeBase;
    void FirstClick(TObject*) {}
};
BEGIN_CLASS(TWarmProbeModule, TWarmProbeBase)
    PUBLISHED_METHOD("FirstClick", &TWarmProbeModule::FirstClick)
END_CLASS

class TWarmProbeExtra : public TComponent {
    DECLARE_CLASS(TWarmProbeExtra, TComponent)
public:
    using TComponent::TComponent;
    Integer Level = 0;
};
BEGIN_CLASS(TWarmProbeExtra, TComponent)
    PROPERTY("Level", &TWarmProbeExtra::Level, &TWarmProbeExtra::Level)
END_CLASS

// Registered at the same time but named by no form: left to its first look-up.
class TWarmProbeUnused : public TComponent {
    DECLARE_CLASS(TWarmProbeUnused, TComponent)
public:
    using TComponent::TComponent;
    Integer Level = 0;
};
BEGIN_CLASS(TWarmProbeUnused, TComponent)
    PROPERTY("Level", &TWarmProbeUnused::Level, &TWarmProbeUnused::Level)
END_CLASS

std::vector<TClass> Chained;
void ChainedHook(TClass C) { Chained.push_back(C); }
}  // namespace

TEST(StartupWarmer, MakesTheTablesOfTheFormsClassesWhileTheyAreRegisteredAndLookedUp) {
    for (TClass C : {TWarmProbeModule::StaticClass(), TWarmProbeBase::StaticClass(), TWarmProbeItem::StaticClass(),
                     TWarmProbeFont::StaticClass(), TWarmProbeExtra::StaticClass(), TWarmProbeUnused::StaticClass()})
        ASSERT_EQ(C->Info, nullptr) << C->ClassNameRaw();
    // The form index is made again, by whichever thread comes first.
    RescanFormResources();
    const TClassRegisteredHook Before = SetClassRegisteredHook(&ChainedHook);
    Chained.clear();
    TStartupWarmer Warmer({QStringLiteral("TWarmProbeModule"), QStringLiteral("TNoSuchProbe")});
    // The main thread's start-up meanwhile: registering, then the first look-ups.
    RegisterClasses({TWarmProbeModule::StaticClass(), TWarmProbeBase::StaticClass(), TWarmProbeItem::StaticClass(),
                     TWarmProbeExtra::StaticClass(), TWarmProbeUnused::StaticClass()});
    const String Path = FindFormResource(QStringLiteral("TWarmProbeModule"));
    const TPropInfo* Shade = GetPropInfo(TWarmProbeItem::StaticClass(), QStringLiteral("Shade"));
    const TPropInfo* Size = GetPropInfo(TWarmProbeFont::StaticClass(), QStringLiteral("size"));
    const QString Bitmap = FindImageResource(TResourceKind::Bitmap, QStringLiteral("NoSuchProbePicture"));
    Warmer.ClassesRegistered();
    Warmer.Finish(true);

    EXPECT_EQ(Path, QStringLiteral(":/tests/WarmProbeModule.dfm"));
    EXPECT_EQ(FindFormResource(QStringLiteral("twarmprobemodule")), Path);
    ASSERT_NE(Shade, nullptr);
    EXPECT_EQ(Shade, GetPropInfo(TWarmProbeItem::StaticClass(), QStringLiteral("SHADE")));
    EXPECT_EQ(Shade->Enum->Names(), (QStringList{QStringLiteral("wpPale"), QStringLiteral("wpDeep")}));
    ASSERT_NE(Size, nullptr);
    EXPECT_EQ(Size->Owner, TWarmProbeFont::StaticClass());
    EXPECT_TRUE(Bitmap.isEmpty());

    // The module, its items and their fonts, the ancestor and what the ancestor's form names; not the
    // class no form names, nor the one only a string value mentions.
    const std::vector<TClass>& Warmed = Warmer.WarmedClasses();
    const std::set<TClass> Expected{TWarmProbeModule::StaticClass(), TWarmProbeItem::StaticClass(),
                                    TWarmProbeFont::StaticClass(), TWarmProbeBase::StaticClass(),
                                    TWarmProbeExtra::StaticClass()};
    EXPECT_EQ(std::set<TClass>(Warmed.begin(), Warmed.end()), Expected);
    EXPECT_EQ(Warmed.size(), Expected.size());
    for (TClass C : Expected) EXPECT_NE(C->Info, nullptr) << C->ClassNameRaw();
    EXPECT_EQ(TWarmProbeUnused::StaticClass()->Info, nullptr);
    // An item's font is taken right after the item.
    const auto Item = std::find(Warmed.begin(), Warmed.end(), TWarmProbeItem::StaticClass());
    ASSERT_TRUE(Item != Warmed.end() && Item + 1 != Warmed.end());
    EXPECT_EQ(Item[1], TWarmProbeFont::StaticClass());

    // The hook it replaced heard every registration, and has its place back.
    EXPECT_EQ(Chained.size(), 5u);
    EXPECT_EQ(SetClassRegisteredHook(Before), &ChainedHook);
    for (TClass C : {TWarmProbeModule::StaticClass(), TWarmProbeBase::StaticClass(), TWarmProbeItem::StaticClass(),
                     TWarmProbeExtra::StaticClass(), TWarmProbeUnused::StaticClass()})
        UnRegisterClass(C);
}

TEST(StartupWarmer, EndsQuietlyWhenStoppedEarlyOrSecond) {
    // Stopped before the classes are registered: it ends without waiting for them.
    {
        TStartupWarmer Warmer({QStringLiteral("TWarmProbeModule")});
        Warmer.Finish();
        EXPECT_TRUE(Warmer.WarmedClasses().empty());
        Warmer.Finish();
    }
    // A second warmer while one follows the registrations makes only the indexes; the first goes on
    // hearing of them, and takes the classes its root's form names.
    const TClassRegisteredHook Before = SetClassRegisteredHook(nullptr);
    TStartupWarmer First({QStringLiteral("TWarmProbeBase")});
    {
        TStartupWarmer Second({QStringLiteral("TWarmProbeModule")});
        Second.ClassesRegistered();
        Second.Finish();
        EXPECT_TRUE(Second.WarmedClasses().empty());
    }
    RegisterClasses({TWarmProbeBase::StaticClass(), TWarmProbeExtra::StaticClass()});
    First.ClassesRegistered();
    First.Finish(true);
    EXPECT_EQ(First.WarmedClasses(), (std::vector<TClass>{TWarmProbeBase::StaticClass(), TWarmProbeExtra::StaticClass()}));
    EXPECT_EQ(SetClassRegisteredHook(Before), nullptr);
    UnRegisterClass(TWarmProbeBase::StaticClass());
    UnRegisterClass(TWarmProbeExtra::StaticClass());
}

namespace {
// How many pages of [From, To) are present in the process (anonymous memory: touched or populated).
size_t PresentPages(const char* From, const char* To) {
    const size_t Page = size_t(::getpagesize());
    std::vector<unsigned char> Vec((size_t(To - From) + Page - 1) / Page);
    if (::mincore(const_cast<char*>(From), size_t(To - From), Vec.data()) != 0) return 0;
    return size_t(std::count_if(Vec.begin(), Vec.end(), [](unsigned char V) { return V & 1; }));
}

bool PopulateSupported() {
    void* P = ::mmap(nullptr, size_t(::getpagesize()), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool Ok = P != MAP_FAILED && ::madvise(P, size_t(::getpagesize()), 23 /*MADV_POPULATE_WRITE*/) == 0;
    if (P != MAP_FAILED) ::munmap(P, size_t(::getpagesize()));
    return Ok;
}
}  // namespace

TEST(StartupWarmer, ReservesTheHeapAndMakesItsPagesPresentWithoutTouchingThem) {
    EXPECT_EQ(ReserveStartupHeap(0).HeapFrom, nullptr);
    EXPECT_EQ(PrefaultStartupPages(TStartupPages{nullptr, nullptr, false}), 0u);
    if (!PopulateSupported()) GTEST_SKIP() << "the kernel cannot populate pages ahead";
    EXPECT_GT(PrefaultStartupPages(TStartupPages{}), 0u);  // the program's code and constants

    // More than the heap's top holds now, so that it grows by pages never touched.
    const size_t Reserve = ::mallinfo2().keepcost + 1024 * 1024;
    const TStartupPages Pages = ReserveStartupHeap(Reserve);
    if (!Pages.HeapFrom) GTEST_SKIP() << "not the C library's own allocator (a sanitizer's)";
    const size_t Page = size_t(::getpagesize());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Pages.HeapFrom) % Page, 0u);
    EXPECT_EQ(Pages.HeapTo, static_cast<char*>(::sbrk(0)));
    EXPECT_GE(size_t(Pages.HeapTo - Pages.HeapFrom) + 2 * Page, Reserve);
    EXPECT_LE(size_t(Pages.HeapTo - Pages.HeapFrom), 3 * Reserve);
    // The growth was never touched; after the worker's step all of the top is present.
    const size_t Total = size_t(Pages.HeapTo - Pages.HeapFrom) / Page;
    EXPECT_LT(PresentPages(Pages.HeapFrom, Pages.HeapTo), Total);
    TStartupPages HeapOnly = Pages;
    HeapOnly.Program = false;
    EXPECT_EQ(PrefaultStartupPages(HeapOnly), Total * Page);
    EXPECT_EQ(PresentPages(Pages.HeapFrom, Pages.HeapTo), Total);
    // A large block that no freed one can hold now comes from that range, not from a mapping of its own.
    const struct mallinfo2 Now = ::mallinfo2();
    const size_t Ask = std::max(Reserve / 2, Now.fordblks - Now.keepcost + Page);
    if (Ask < Now.keepcost) {
        void* volatile Block = std::malloc(Ask);
        EXPECT_TRUE(Block >= static_cast<void*>(Pages.HeapFrom - Page) && Block < static_cast<void*>(Pages.HeapTo)) << Block;
        std::free(Block);
    }

    // The warmer does the same first thing on its worker.
    TStartupWarmer Warmer({}, Reserve);
    Warmer.ClassesRegistered();
    Warmer.Finish(true);
    EXPECT_GT(Warmer.PrefaultedBytes(), 0u);
}
