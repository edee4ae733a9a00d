/*
 * Pins down the value semantics of the set and event templates. The set cases build small sets
 * over an enum, an int range and a byte range and compare operator results, counts and raw bits.
 * The event cases attach TListener members, lambdas and plain functions, call through the event
 * and look at the result or the listener's state. Lifetime is watched from outside, through the
 * use count of a shared pointer the callable captures.
 */
#include "platform/core/Event.h"
#include "platform/core/Set.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Enumerators count from 0 and give the bit positions in ToBits and FromBits: 0b1001 is ccRed and
// ccAlpha.
enum TColorChannel { ccRed, ccGreen, ccBlue, ccAlpha };
using TChannels = TSet<TColorChannel>;

TEST(SetType, PascalOperators) {
    TChannels A{ccRed, ccBlue};
    TChannels B{ccBlue, ccAlpha};
    EXPECT_EQ(A + B, (TChannels{ccRed, ccBlue, ccAlpha}));
    EXPECT_EQ(A - B, TChannels{ccRed});
    EXPECT_EQ(A * B, TChannels{ccBlue});
    EXPECT_TRUE(TChannels{ccBlue} <= A);
    EXPECT_FALSE(A <= B);
    EXPECT_TRUE((A * TChannels{ccGreen}).Empty());
    EXPECT_EQ(A.Count(), 2u);
    // Both operators change A itself and chain from the left: green comes in, red goes out, which
    // leaves bits 1 and 2.
    A << ccGreen >> ccRed;
    EXPECT_EQ(A, (TChannels{ccGreen, ccBlue}));
    EXPECT_EQ(A.ToBits(), 0b0110u);
    EXPECT_EQ(TChannels::FromBits(0b1001), (TChannels{ccRed, ccAlpha}));
}

TEST(SetType, ElementsOutsideTheRangeAreNeverMembers) {
    TSet<int, 8> S;
    S.Include(-1).Include(8).Include(7);
    EXPECT_EQ(S.Count(), 1u);
    EXPECT_FALSE(S.Contains(-1));
    EXPECT_FALSE(S.Contains(8));
    EXPECT_EQ((TSet<int, 8>::FromBits(0xFFFF).Count()), 8u);

    TSet<Byte, 256> Chars{Byte(97), Byte(200), Byte(255)};
    EXPECT_TRUE(Chars.Contains(255));
    EXPECT_TRUE(Chars.Contains(200));
    EXPECT_FALSE(Chars.Contains(201));
    EXPECT_EQ(Chars.Count(), 3u);
}

class TListener {
public:
    void Changed(TObject*) { ++Calls; }
    void GetText(TObject*, String& Text) { Text += QStringLiteral("!"); }
    int Other(int X) { return X * 2; }
    int Calls = 0;
};

TEST(Events, BoundMembersLambdasAndReferenceParameters) {
    TListener L;
    TNotifyEvent OnChange;
    EXPECT_FALSE(OnChange.Assigned());
    OnChange(nullptr);  // an empty event does nothing

    OnChange.Bind(&L, &TListener::Changed);
    EXPECT_TRUE(OnChange.Assigned());
    OnChange(nullptr);
    EXPECT_EQ(L.Calls, 1);

    TEvent<void(TObject*, String&)> OnGetText(&L, &TListener::GetText);
    String Text = QStringLiteral("Ala");
    OnGetText(nullptr, Text);
    EXPECT_EQ(Text, QStringLiteral("Ala!"));

    TEvent<int(int)> Twice = [](int X) { return X + X; };
    EXPECT_EQ(Twice(21), 42);
    TEvent<int(int)> Empty;
    EXPECT_EQ(Empty(5), 0);

    OnChange = nullptr;
    EXPECT_FALSE(OnChange.Assigned());
}

TEST(Events, CompareLikeMethodPointers) {
    TListener A, B;
    TNotifyEvent X(&A, &TListener::Changed), Y(&A, &TListener::Changed), Z(&B, &TListener::Changed);
    EXPECT_TRUE(X == Y);
    EXPECT_FALSE(X == Z);
    TNotifyEvent F = [](TObject*) {};
    // A copy equals its source; H has the same signature and body, but each lambda expression has
    // its own type.
    TNotifyEvent G = F;
    TNotifyEvent H = [](TObject*) {};
    EXPECT_TRUE(F == G);
    EXPECT_FALSE(F == H);
    EXPECT_TRUE(TNotifyEvent() == TNotifyEvent());
    EXPECT_FALSE(X == TNotifyEvent());
}
// Callables larger than a pointer live on the heap: copies are independent (as copies of the callable),
// and whatever the callable holds is let go exactly once, however the event is copied, moved,
// reassigned or rebound.
TEST(Events, LargeCallablesAreCopiedAndFreedWithTheEvent) {
    auto Held = std::make_shared<int>(0);
    {
        int Count = 0;
        TEvent<int(int)> A = [Held, Count](int X) mutable { return (Count += X) + *Held; };
        EXPECT_EQ(Held.use_count(), 2);
        TEvent<int(int)> B = A;
        EXPECT_EQ(Held.use_count(), 3);
        EXPECT_EQ(A(5), 5);
        EXPECT_EQ(A(5), 10);
        EXPECT_EQ(B(1), 1);  // B counts on its own
        // Equality ignores the callable's state: the counters stand at 10 and 1 here.
        EXPECT_TRUE(A == B);

        // The callable changes hands without a copy, so the count stays at 3, and C goes on from
        // 10.
        TEvent<int(int)> C = std::move(A);
        EXPECT_EQ(Held.use_count(), 3);
        EXPECT_FALSE(A.Assigned());
        EXPECT_EQ(A(7), 0);
        EXPECT_EQ(C(1), 11);

        B = C;  // the old copy goes, a new one comes
        EXPECT_EQ(Held.use_count(), 3);
        // Self-assignment must not free the callable before copying it; the counter of 11 survives
        // and gives 12.
        B = B;
        EXPECT_EQ(B(1), 12);
        TListener L;
        B.Bind(&L, &TListener::Other);
        EXPECT_EQ(Held.use_count(), 2);
        EXPECT_EQ(B(4), 8);
        C = nullptr;
        EXPECT_EQ(Held.use_count(), 1);
    }
    EXPECT_EQ(Held.use_count(), 1);
}

// Calling an empty std::function would throw and calling a null function pointer is undefined, so
// the event has to take both as no target and return 0.
TEST(Events, EmptyTargetsCallNothing) {
    TEvent<int(int)> FromEmptyFunction = std::function<int(int)>();
    EXPECT_EQ(FromEmptyFunction(3), 0);
    int (*NoFunction)(int) = nullptr;
    TEvent<int(int)> FromNullPointer = NoFunction;
    EXPECT_EQ(FromNullPointer(3), 0);
    TEvent<int(int)> FromFunction = std::function<int(int)>([](int X) { return X + 1; });
    EXPECT_EQ(FromFunction(3), 4);
}
}  // namespace
