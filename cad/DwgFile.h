#pragma once
// The frame of a DWG R2000 file around its objects: the file header with its section locators, the
// auxiliary header, the empty preview, the framing of the header variables and classes sections, the
// object records, the object map, the second header and the template section. Each returns its bytes;
// the writer lays them out and fills in the addresses.
#include "cad/DwgBits.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// A section locator record: the record number (0 header variables, 1 classes, 2 object map, 3 object
// free space, 4 template, 5 auxiliary header), the section's file offset and size in bytes.
struct TDwgLocator {
    uint8_t Number = 0;
    uint32_t Address = 0;
    uint32_t Size = 0;
};

// The file header's size with Count locator records (97 for six).
constexpr int DwgFileHeaderSize(int Count)
{
    return 0x19 + 9 * Count + 2 + 16;
}
// The file header: "AC1015", the preview's address, the code page (28 = ANSI_1250), the locator records,
// their CRC and the end sentinel.
QByteArray DwgFileHeader(const std::vector<TDwgLocator>& Locators, uint32_t PreviewAddress, uint16_t CodePage);

// The 123-byte auxiliary header (record 5): creation and update dates (Julian day, milliseconds) and the
// next free handle.
QByteArray DwgAuxiliaryHeader(uint32_t CreatedDay, uint32_t CreatedMs, uint32_t UpdatedDay, uint32_t UpdatedMs,
                              uint64_t HandleSeed);

// The preview without an image (37 bytes); the file header holds its address.
QByteArray DwgEmptyPreview();

// The header variables (record 0) or classes (record 1) section around a bit stream's bytes: start
// sentinel, RL byte count, the data, the CRC of count and data, end sentinel.
QByteArray DwgHeaderSection(const QByteArray& Data);
QByteArray DwgClassesSection(const QByteArray& Data);

// The classes a drawing of ours uses, numbered from 500 (the type numbers of their objects):
// dictionaries with a default, placeholders and layouts; then, as far as the drawing needs them,
// variables of the variables dictionary, raster image definitions, raster variables, draw order tables,
// raster images and wipeouts.
constexpr uint16_t DwgClassDictionaryWithDefault = 500;
constexpr uint16_t DwgClassPlaceholder = 501;
constexpr uint16_t DwgClassLayout = 502;
constexpr uint16_t DwgClassDictionaryVariable = 503;
constexpr uint16_t DwgClassImageDefinition = 504;
constexpr uint16_t DwgClassRasterVariables = 505;
constexpr uint16_t DwgClassSortEntitiesTable = 506;
constexpr uint16_t DwgClassImage = 507;
constexpr uint16_t DwgClassWipeout = 508;
// Their records as the classes section's data, 500 up to Highest (readers find a class by its number
// less 500, so none is skipped).
QByteArray DwgClassesData(uint16_t Highest = DwgClassLayout);

// An object record: MS byte count, the object's bytes, the CRC of count and bytes.
QByteArray DwgObjectRecord(const QByteArray& Data);

// The object map (record 2) of objects sorted by handle, at the file offsets of their records: pages of
// at most 2032 bytes (big-endian size, handle and offset deltas from the page's start, big-endian CRC),
// then the empty closing page. Handles out of order or repeated are refused (std::invalid_argument):
// the deltas are unsigned.
struct TDwgMapEntry {
    uint64_t Handle = 0;
    uint32_t Offset = 0;
};
constexpr int DwgMapPageLimit = 2032;
QByteArray DwgObjectMap(const std::vector<TDwgMapEntry>& Entries);

// The second header at file offset Address: the locator records and the fourteen handles (next free
// handle, the ten control objects in header order, the named object dictionary, ACAD_MLINESTYLE,
// ACAD_GROUP).
QByteArray DwgSecondHeader(uint32_t Address, const std::vector<TDwgLocator>& Locators, uint16_t CodePage,
                           const std::vector<uint64_t>& Handles);

// The template section (record 4): no description, MEASUREMENT (1 metric).
QByteArray DwgTemplate(uint16_t Measurement);

// The parts of a whole file, and the file laid out from them in the order every sample has: file header,
// auxiliary header, preview, header variables, classes, RL 0, the objects by handle, the object map, the
// second header, the template.
struct TDwgFileParts {
    QByteArray HeaderVariables;     // the bit stream's bytes
    QByteArray Classes;
    struct TObject {
        uint64_t Handle = 0;
        QByteArray Data;            // without the size and CRC
    };
    std::vector<TObject> Objects;   // ascending handles
    // The next free handle, the ten control objects in header order, the named object dictionary, the
    // ACAD_MLINESTYLE and ACAD_GROUP dictionaries.
    std::vector<uint64_t> SecondHeaderHandles;
    uint32_t CreatedDay = 0, CreatedMs = 0, UpdatedDay = 0, UpdatedMs = 0;
    uint64_t HandleSeed = 0;
    uint16_t CodePage = 28;
    uint16_t Measurement = 1;
};
// Raises std::length_error when the file would pass the 4 GB its 32-bit offsets reach.
QByteArray DwgAssemble(const TDwgFileParts& Parts);
