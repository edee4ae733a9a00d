#pragma once
// INI files in the Windows format: "[Section]" lines, "Ident=Value" lines, ";" comments.
//
// Reading follows the Windows profile functions: sections and idents compare without regard to case (the
// first match counts), spaces around idents and values are dropped, and one pair of quotes around a value
// is removed. A value that would not read back unchanged (spaces at its ends, quotes around it) is
// written in quotes. Comments, blank lines and other lines are kept when the file is written back.
// Files are Windows-1250 text with CRLF line ends; a file that starts with a UTF-8 or UTF-16 byte-order
// mark is read and written in that form, and one holding a character that Windows-1250 cannot carry is
// written as UTF-8 with a mark instead of losing it. Files are written safely (a temporary file that
// then replaces the old one).
#include "platform/core/Object.h"

#include <QStringList>

#include <memory>

DECLARE_EXCEPTION(EIniFileException, Exception)

class TCustomIniFile : public TObject {
    DECLARE_CLASS(TCustomIniFile, TObject)
public:
    explicit TCustomIniFile(const String& FileName) : FFileName(FileName) {}

    const String& FileName() const { return FFileName; }

    virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
    virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
    // Decimal, or hexadecimal after "0x" (longer than two characters) or "$"; Default when not a number.
    virtual int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default);
    virtual void WriteInteger(const String& Section, const String& Ident, int32_t Value);
    // Any integer other than 0 is True; written as "1" and "0".
    virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
    virtual void WriteBool(const String& Section, const String& Ident, bool Value);
    // Read with "." or ","; written as the shortest text that reads back the same number, with ".".
    virtual double ReadFloat(const String& Section, const String& Ident, double Default);
    virtual void WriteFloat(const String& Section, const String& Ident, double Value);

    virtual void ReadSection(const String& Section, QStringList& Strings) = 0;
    virtual void ReadSections(QStringList& Strings) = 0;
    virtual void ReadSectionValues(const String& Section, QStringList& Strings) = 0;
    virtual void EraseSection(const String& Section) = 0;
    virtual void DeleteKey(const String& Section, const String& Ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool SectionExists(const String& Section);
    virtual bool ValueExists(const String& Section, const String& Ident);

protected:
    void SetFileName(const String& Value) { FFileName = Value; }

private:
    String FFileName;
};

// The whole file in memory: read at creation, written back by UpdateFile only.
class TMemIniFile : public TCustomIniFile {
    DECLARE_CLASS(TMemIniFile, TCustomIniFile)
public:
    // A missing file starts empty; a file that exists but cannot be read raises EIniFileException.
    explicit TMemIniFile(const String& FileName);
    ~TMemIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    // Raises EIniFileException for names and values the format cannot carry (a line break in any of them,
    // "]" in a section, "=" in an ident, an ident that is empty or starts with "[" or ";").
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, QStringList& Strings) override;
    void ReadSections(QStringList& Strings) override;
    void ReadSectionValues(const String& Section, QStringList& Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;
    // Raises EIniFileException when the file cannot be written; the old file is then left as it was.
    void UpdateFile() override;

    void Clear();
    // The lines of the file as UpdateFile would write them, and the reverse.
    void GetStrings(QStringList& Strings);
    void SetStrings(const QStringList& Strings);
    // Names and, with Reload, the content of another file.
    void Rename(const String& FileName, bool Reload);

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }

protected:
    // Reads the file again (a missing file gives an empty one).
    void LoadValues();
    // Whether the file changed on disk since it was last read or written here.
    bool FileChanged() const;

private:
    struct TDocument;
    std::unique_ptr<TDocument> FDoc;
    bool FCaseSensitive = false;
};

// An INI file as the Windows profile functions see it: every read sees the file's current content and
// every write goes to the file at once.
class TIniFile : public TMemIniFile {
    DECLARE_CLASS(TIniFile, TMemIniFile)
public:
    explicit TIniFile(const String& FileName);

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, QStringList& Strings) override;
    void ReadSections(QStringList& Strings) override;
    void ReadSectionValues(const String& Section, QStringList& Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;

private:
    void Refresh();
    // Writes the file after a change; on failure the content goes back to the file's and the error rises.
    void Commit();
};
