#pragma once
// Exception hierarchy of the class library. Every failure the system reports is an Exception with a Message.
#include "Types.h"
#include <exception>
#include <QByteArray>

class Exception : public std::exception {
public:
    explicit Exception(const String& Message) : FMessage(Message), FUtf8(Message.toUtf8()) {}
    ~Exception() override = default;
    const String& Message() const { return FMessage; }
    void SetMessage(const String& Value) { FMessage = Value; FUtf8 = Value.toUtf8(); }
    const char* what() const noexcept override { return FUtf8.constData(); }
    // Class name as the Object Pascal world would print it ("EConvertError").
    virtual const char* ClassName() const { return "Exception"; }

private:
    String FMessage;
    QByteArray FUtf8;
};

#define DECLARE_EXCEPTION(Name, Parent)                                        \
    class Name : public Parent {                                               \
    public:                                                                    \
        using Parent::Parent;                                                  \
        const char* ClassName() const override { return #Name; }               \
    };

DECLARE_EXCEPTION(EConvertError, Exception)
DECLARE_EXCEPTION(EInvalidCast, Exception)
DECLARE_EXCEPTION(EListError, Exception)
DECLARE_EXCEPTION(EStringListError, Exception)
DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFOpenError, EStreamError)
DECLARE_EXCEPTION(EFCreateError, EStreamError)
DECLARE_EXCEPTION(EReadError, EStreamError)
DECLARE_EXCEPTION(EWriteError, EStreamError)
DECLARE_EXCEPTION(EClassNotFound, EReadError)
DECLARE_EXCEPTION(EResNotFound, Exception)
DECLARE_EXCEPTION(EPropertyError, Exception)
// Published-property access by name: no property of that name, or a property without a setter.
DECLARE_EXCEPTION(EPropertyNotFound, EPropertyError)
DECLARE_EXCEPTION(EPropertyReadOnly, EPropertyError)
// A value that does not fit where it goes (TValue conversions, property values from a TValue); catch
// EVariantError for all of them.
DECLARE_EXCEPTION(EVariantError, Exception)
DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
DECLARE_EXCEPTION(EPropertyConvertError, EVariantError)
DECLARE_EXCEPTION(EComponentError, Exception)
DECLARE_EXCEPTION(EOutOfMemory, Exception)
DECLARE_EXCEPTION(EMathError, Exception)
DECLARE_EXCEPTION(EInvalidOp, EMathError)
DECLARE_EXCEPTION(EZeroDivide, EMathError)
DECLARE_EXCEPTION(EOverflow, EMathError)
DECLARE_EXCEPTION(EUnderflow, EMathError)
DECLARE_EXCEPTION(EIntError, Exception)
DECLARE_EXCEPTION(EDivByZero, EIntError)
DECLARE_EXCEPTION(ERangeError, EIntError)
DECLARE_EXCEPTION(EIntOverflow, EIntError)
DECLARE_EXCEPTION(EAbstractError, Exception)
DECLARE_EXCEPTION(EInOutError, Exception)
DECLARE_EXCEPTION(EAbort, Exception)
// A user cancelled a long operation; callers unwind without an error box.
DECLARE_EXCEPTION(ECancelOperation, EAbort)

// The silent exception: unwinds to the nearest handler without a message.
[[noreturn]] void Abort();
