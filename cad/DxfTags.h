#pragma once
// DXF group tags: a group code and its value as the bytes of the file, with the place of the two lines in
// the bytes read so that an unchanged tag is written back exactly as it came.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TDxfTag {
    int32_t Code = 0;
    // Where the tag's two lines lie in the bytes read, told from where its value lies there: the length
    // of the code line with its line end (upper 30 bits) and of the value line's end (lower 2 bits). 0 for
    // a tag made or changed since, which is written from Code and Value. (24 bytes a tag: a big drawing
    // holds about one tag per 12 bytes of file.)
    uint32_t Raw = 0;
    // The value line without its line end, as in the file (string values are not trimmed).
    std::string_view Value;

    static constexpr size_t MaxCodeLine = (size_t(1) << 30) - 1;
    void SetRaw(size_t CodeLine, size_t ValueEnd) { Raw = uint32_t(CodeLine << 2 | ValueEnd); }
    bool Unchanged() const { return Raw != 0; }
    // The start of the two lines in the bytes read (Base) and their length with both line ends.
    size_t RawStart(const char* Base) const { return size_t(Value.data() - Base) - (Raw >> 2); }
    size_t RawLength() const { return (Raw >> 2) + Value.size() + (Raw & 3); }

    bool Is(int C, std::string_view V) const { return Code == C && Value == V; }
};
static_assert(sizeof(TDxfTag) == 24);

// Value conversions: numbers are read with the blanks around them trimmed; a value that is no number gives
// the default.
std::string_view DxfTrim(std::string_view Value);
double DxfToDouble(std::string_view Value, double Default = 0.0);
int64_t DxfToInt(std::string_view Value, int64_t Default = 0);
// Hexadecimal handles (group 5, 105, 330, 340, ...); 0 when not a handle.
uint64_t DxfToHandle(std::string_view Value);

// One object (the tags from a 0 tag up to the next) or any run of tags, with look-ups by group code.
class TDxfObject {
public:
    TDxfObject() = default;
    explicit TDxfObject(std::span<const TDxfTag> Tags) : FTags(Tags) {}

    std::span<const TDxfTag> Tags() const { return FTags; }
    bool Empty() const { return FTags.empty(); }
    // The value of the 0 tag ("LINE") or empty.
    std::string_view Type() const { return !FTags.empty() && FTags[0].Code == 0 ? FTags[0].Value : std::string_view(); }
    // The first tag of the code (after Start), or nullptr.
    const TDxfTag* Find(int Code, size_t Start = 0) const;
    std::string_view String(int Code, std::string_view Default = {}) const;
    double Double(int Code, double Default = 0.0) const;
    int64_t Int(int Code, int64_t Default = 0) const;
    uint64_t Handle(int Code = 5) const;
    // The value of a TEXT, ATTRIB or ATTDEF. DXF holds a value of more than 250 bytes as pieces in group 3
    // before its last piece in group 1 (as the DWG engine writes it; a value of a multiple of 250 bytes is
    // pieces only): the pieces of its "AcDbText" part joined as bytes, before decoding, as a piece may end
    // inside a character or a "\U+XXXX". Without subclass markers (R12), the 3s right before the 1.
    std::string TextValue() const;
    // An ATTDEF's prompt: the pieces of group 3 of its "AcDbAttributeDefinition" part joined; without
    // subclass markers, the 3 after the value's 1.
    std::string AttributePrompt() const;

private:
    std::span<const TDxfTag> FTags;
};
