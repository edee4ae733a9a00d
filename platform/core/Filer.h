#pragma once
// Values of form resources and the reader and writer that DefineProperties procs use.
//
// A form resource is parsed into a tree of TFormValue; the text form (see FormResources.h) and the
// binary tagged-value form both map onto it. TReader hands the values of a custom property to its
// ReadData proc one at a time; TWriter collects what a WriteData proc writes. A proc that stores a
// list of strings, for example, reads
//     Reader->ReadListBegin();
//     while (!Reader->EndOfList()) Add(Reader->ReadString());
//     Reader->ReadListEnd();
// and writes the mirror image with WriteListBegin / WriteString / WriteListEnd.
#include "Persistent.h"
#include "Streams.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

// Value tags; the numbers are those of the binary form (0x01 list, 0x02..0x04 integers, 0x06 short
// string, 0x08/0x09 False/True, 0x0A byte block, 0x0C long string, ...).
enum TValueType : uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
    vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaCollection = 14,
    vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20, vaDouble = 21
};

struct TFormValue;
struct TFormProperty;
struct TFormItem;

struct TFormValue {
    TValueType Type = vaNull;
    Int64 Int = 0;                       // vaInt8, vaInt16, vaInt32, vaInt64
    long double Float = 0;               // vaExtended, vaDouble, vaSingle, vaCurrency, vaDate
    String Str;                          // strings; the name of vaIdent
    QByteArray Bytes;                    // vaBinary
    QStringList Names;                   // vaSet: element names in order
    std::vector<TFormValue> Items;       // vaList
    std::vector<TFormItem> Collection;   // vaCollection

    bool IsInteger() const { return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64; }
    bool IsFloat() const {
        return Type == vaExtended || Type == vaDouble || Type == vaSingle || Type == vaCurrency || Type == vaDate;
    }
    bool IsString() const {
        return Type == vaString || Type == vaLString || Type == vaWString || Type == vaUTF8String;
    }

    static TFormValue MakeInteger(Int64 V);  // the smallest integer tag that holds V
    static TFormValue MakeFloat(long double V, TValueType T = vaExtended);
    static TFormValue MakeText(const String& S);  // vaString up to 255 characters, else vaLString
    static TFormValue MakeIdent(const String& S);
    static TFormValue MakeBoolean(bool B);
    static TFormValue MakeBinary(const QByteArray& B);
};

struct TFormProperty {
    String Name;  // may be dotted ("Font.Name", "Items.Strings")
    TFormValue Value;
    int Line = 0;  // line in the text, for messages
};

// One `item ... end` of a collection.
struct TFormItem {
    std::vector<TFormProperty> Properties;
};

// Defined once TFormItem is complete: a TFormValue made here holds a vector of them.
inline TFormValue TFormValue::MakeBoolean(bool B) {
    TFormValue V;
    V.Type = B ? vaTrue : vaFalse;
    return V;
}
inline TFormValue TFormValue::MakeBinary(const QByteArray& B) {
    TFormValue V;
    V.Type = vaBinary;
    V.Bytes = B;
    return V;
}

class TCollection;

class TReader : public TFiler {
    DECLARE_CLASS(TReader, TFiler)
public:
    // A reader over a sequence of values (a custom property's value, a decoded payload); it refers to
    // Values, which must outlive it.
    explicit TReader(const std::vector<TFormValue>& Values);
    TReader(std::vector<TFormValue>&&) = delete;
    ~TReader() override;

    // Type of the next value without consuming it; vaNull at the end of the current list.
    TValueType NextValue() const;
    // Consumes the next value and returns its type. After vaBinary, Read takes its bytes as the binary
    // form has them: a 32-bit little-endian count, then the data.
    TValueType ReadValue();
    void Read(void* Buffer, int32_t Count);
    // Skips the next value (of any kind).
    void SkipValue();

    bool EndOfList() const;
    void ReadListBegin();
    void ReadListEnd();

    Integer ReadInteger();
    Int64 ReadInt64();
    long double ReadFloat();  // any float or integer value
    double ReadDouble() { return static_cast<double>(ReadFloat()); }
    float ReadSingle() { return static_cast<float>(ReadFloat()); }
    double ReadDate() { return static_cast<double>(ReadFloat()); }
    String ReadString();
    bool ReadBoolean();
    String ReadIdent();  // an identifier; True, False, nil and Null read as their names
    QChar ReadChar();
    QByteArray ReadBinary();  // the data of a vaBinary value
    QStringList ReadSet();    // element names of a vaSet value
    // The items of a collection value (`<item ... end>`), read into Collection after clearing it.
    void ReadCollection(TCollection* Collection);
    // The next value itself (advances like SkipValue).
    const TFormValue& ReadFormValue();

    // Name of the property being read (for messages), as it appears in the resource.
    const String& PropName() const { return FPropName; }

    // Component level, while a form resource is read (TComponent::ReadState calls ReadData): reads the
    // properties, custom data and nested components of Instance.
    virtual void ReadData(TComponent* Instance);
    // The owner of the components being created, and the parent component of the nested ones.
    TComponent* Owner() const { return FOwner; }
    TComponent* Parent() const { return FParent; }

    // Not a filer of its own: DefineProperty is only meaningful inside the form reader.
    void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
    void DefineBinaryProperty(const String&, TStreamProc, TStreamProc, bool) override {}

protected:
    TReader();
    // Reads one `Name = value` into Instance: published properties (dotted paths through owned
    // sub-objects), else the custom properties of DefineProperties.
    virtual void ReadProperty(TPersistent* Instance, const TFormProperty& Prop);
    static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    struct TFrame {
        const std::vector<TFormValue>* List;
        std::size_t Index;
    };
    const TFormValue& Current() const;  // raises EReadError at the end of the list
    const TFormValue& Take();
    [[noreturn]] void ValueError(const char* Expected) const;
    void CheckNoBinary() const;

    std::vector<TFrame> FStack;
    String FPropName;
    QByteArray FBinary;  // count + data of the vaBinary value read by ReadValue
    int FBinaryPos = -1;
};

class TWriter : public TFiler {
    DECLARE_CLASS(TWriter, TFiler)
public:
    // A writer that appends values to Target.
    explicit TWriter(std::vector<TFormValue>& Target);
    ~TWriter() override;

    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(Int64 Value);  // smallest integer tag that holds it
    void WriteFloat(long double Value);
    void WriteDouble(double Value);
    void WriteSingle(float Value);
    void WriteDate(double Value);
    void WriteString(const String& Value);
    void WriteBoolean(bool Value);
    void WriteIdent(const String& Ident);  // "True", "False", "nil" become those values
    void WriteChar(QChar Value);
    void WriteBinary(const QByteArray& Data);
    void WriteSet(const QStringList& Names);
    void WriteCollection(TCollection* Collection);
    void WriteFormValue(const TFormValue& Value);
    // Starts a value of the given type; vaBinary then takes its bytes from Write (a 32-bit count first,
    // then the data, as the binary form stores them), vaList is the same as WriteListBegin.
    void WriteValue(TValueType Type);
    // Completes a binary value started with WriteValue(vaBinary); writing the next value does it too.
    void FlushBuffer() { FlushBinary(); }
    void Write(const void* Buffer, int32_t Count);

    // Component level, while a form resource is written (TComponent::WriteState calls WriteData).
    virtual void WriteData(TComponent* Instance);

    void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
    void DefineBinaryProperty(const String&, TStreamProc, TStreamProc, bool) override {}

protected:
    TWriter();
    // Appends the properties of Instance that differ from Ancestor (or from their defaults when Ancestor
    // is nullptr) to Out, names prefixed with Prefix; custom properties included.
    virtual void WriteProperties(TPersistent* Instance, TPersistent* Ancestor, std::vector<TFormProperty>& Out,
                                 const String& Prefix);
    static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }

    void Append(TFormValue Value);
    void FlushBinary();

    std::vector<std::vector<TFormValue>*> FStack;
    std::vector<TFormValue>* FTarget = nullptr;
    QByteArray FBinary;
    bool FInBinary = false;
};
