/*
 * Supplies document types with captions and pictures, and offers them to document entries through
 * DocItemHooks. DoCreate makes sure the image list has its pictures, hands it to the type lookup
 * and then installs the hooks. The pictures are built from character grids, each character
 * becoming one pixel colour. Captions and image numbers are read from the rows of LUp_Types at the
 * time of the call, so the hooks are usable only while this module lives, and its destructor
 * resets them.
 */
#include "DMDocItem.h"

#include "catalog/DocItems.h"
#include "server/ServerPaths.h"

#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"

#include <QImage>

namespace {
TDM_DocItem* Instance = nullptr;

// The five 16x16 document images, a character a pixel on the magenta key colour (.): outline (k),
// folder (y, Y), page (w), text lines (b, g), globe (c). Kept as pixels: drawing them would start the
// paint engine at every start for five small pictures.
const char* const DocumentGlyphs[5][16] = {
    {
        "................",
        "................",
        ".kkkkkk.........",
        ".kyyyyk.........",
        ".kkkkkkkkkkkkkk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    },
    {
        "................",
        "................",
        ".kkkkkk.........",
        ".kyyyyk.........",
        ".kkkkkkkkkkkkkk.",
        ".kyyyyyyyyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kykkkkkkkkkkkkk",
        ".kkYYYYYYYYYYYk.",
        ".kkYYYYYYYYYYYk.",
        ".kkYYYYYYYYYYYk.",
        ".kYYYYYYYYYYYkk.",
        ".kYYYYYYYYYYYkk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    },
    {
        "................",
        "...kkkkkkkkkkk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwbbbbbbbwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwbbbbbbbwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwbbbbbbbwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
    },
    {
        "................",
        ".....kkkkkk.....",
        "...kkccckcckk...",
        "..kccccckcccck..",
        "..kccccckcccck..",
        ".kcccccckccccck.",
        ".kcccccckccccck.",
        ".kcccccckccccck.",
        ".kkkkkkkkkkkkkk.",
        ".kcccccckccccck.",
        ".kcccccckccccck.",
        "..kccccckcccck..",
        "..kccccckcccck..",
        "...kkccckcckk...",
        ".....kkkkkk.....",
        "................",
    },
    {
        "................",
        "...kkkkkkkkkkk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwgggggggwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwgggggggwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwgggggggwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
    },
};

// Unlisted characters, the dot among them, become magenta (255, 0, 255). That is the value of
// clFuchsia, which AddDocumentGlyphs names as the mask colour, so these pixels turn transparent. A
// drawn colour must therefore never be exactly this magenta.
QRgb GlyphColour(char C) {
    switch (C) {
        case 'k': return qRgb(64, 64, 64);
        case 'y': return qRgb(240, 200, 80);
        case 'Y': return qRgb(255, 230, 140);
        case 'w': return qRgb(255, 255, 255);
        case 'b': return qRgb(0, 0, 160);
        case 'g': return qRgb(0, 128, 0);
        case 'c': return qRgb(120, 170, 240);
        default: return qRgb(255, 0, 255);
    }
}

void AddDocumentGlyphs(TImageList* List) {
    // The size is fixed before the first picture goes in and must match the 16 by 16 grids.
    List->SetWidth(16);
    List->SetHeight(16);
    // The order of the grids gives the image numbers: in an empty list the first becomes 0 and the
    // last 4. Inserting a grid in the middle would shift the numbers of those after it.
    for (const auto& Rows : DocumentGlyphs) {
        QImage Image(16, 16, QImage::Format_RGB32);
        for (int Y = 0; Y < 16; ++Y) {
            // Format_RGB32 stores one 32-bit value per pixel, which is what allows a scan line to
            // be written as an array of QRgb.
            auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
            // The row comes first: Rows[4][1] is the second pixel from the left in the fifth line.
            // Each string needs 16 characters, as X runs to 15 without a length check.
            for (int X = 0; X < 16; ++X) Line[X] = GlyphColour(Rows[Y][X]);
        }
        TBitmap Bitmap;
        Bitmap.SetImage(Image);
        List->AddMasked(&Bitmap, clFuchsia);
    }
}
}  // namespace

BEGIN_CLASS(TDM_DocItem, TDataModule)
    PUBLISHED_FIELD("LUp_Level", &TDM_DocItem::LUp_Level)
    PUBLISHED_FIELD("LUp_Types", &TDM_DocItem::LUp_Types)
    PUBLISHED_FIELD("Glyphs", &TDM_DocItem::Glyphs)
END_CLASS

TDM_DocItem* DM_DocItem() { return Instance; }

TDM_DocItem::~TDM_DocItem() {
    // When a later module has taken over as Instance, the hooks are its own and must stay.
    if (Instance != this) return;
    Instance = nullptr;
    // Assigning a fresh object drops all the hooks together, including those that capture this.
    DocItemHooks() = TDocItemHooks();
}

void TDM_DocItem::DoCreate() {
    Instance = this;
    // A list that is already present is kept; a new one is owned by this module.
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    // Pictures are added only to an empty list. Adding them to a filled one would place them after
    // the existing pictures, so that 0 to 4 would no longer mean these five.
    if (Glyphs->Count() == 0) AddDocumentGlyphs(Glyphs);
    // The type lookup shows its rows' pictures from the same list.
    LUp_Types->SetImages(Glyphs);
    // The caption and image hooks look the row up on each call, so later changes to the lookup's
    // rows are seen.
    DocItemHooks().TypeCaption = [this](Integer Code) { return TypeCaption(Code); };
    DocItemHooks().TypeImageIndex = [this](Integer Code) { return TypeImageIndex(Code); };
    DocItemHooks().FamilyDocDir = [] { return FamilyDocDir; };
    TDataModule::DoCreate();
}

// Code is matched against the row's id, not its position in the list.
String TDM_DocItem::TypeCaption(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    return Row ? Row->GetCaption() : String();
}

Integer TDM_DocItem::TypeImageIndex(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    // Image 0 is a real picture, the closed folder, so a missing row needs -1 to be told apart
    // from it.
    return Row ? Row->GetImageIndex() : -1;
}
