#include "DMDocItem.h"

#include "catalog/DocItems.h"
#include "server/ServerPaths.h"

#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"

#include <QPainter>

namespace {
TDM_DocItem* Instance = nullptr;

// The five 16x16 document images, on the magenta key colour.
void AddDocumentGlyphs(TImageList* List) {
    List->SetWidth(16);
    List->SetHeight(16);
    for (int I = 0; I < 5; ++I) {
        QImage Image(16, 16, QImage::Format_RGB32);
        Image.fill(QColor(255, 0, 255));
        QPainter P(&Image);
        P.setPen(QColor(64, 64, 64));
        switch (I) {
            case 0:
            case 1:
                P.setBrush(QColor(240, 200, 80));
                P.drawRect(1, 4, 13, 9);
                P.drawRect(1, 2, 5, 2);
                if (I == 1) {
                    P.setBrush(QColor(255, 230, 140));
                    P.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
                }
                break;
            case 3:
                P.setBrush(QColor(120, 170, 240));
                P.drawEllipse(1, 1, 13, 13);
                P.drawLine(1, 8, 14, 8);
                P.drawLine(8, 1, 8, 14);
                break;
            default:
                P.setBrush(Qt::white);
                P.drawRect(3, 1, 10, 13);
                P.setPen(I == 4 ? QColor(0, 128, 0) : QColor(0, 0, 160));
                for (int Y = 4; Y < 13; Y += 3) P.drawLine(5, Y, 11, Y);
                break;
        }
        P.end();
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
    if (Instance != this) return;
    Instance = nullptr;
    DocItemHooks() = TDocItemHooks();
}

void TDM_DocItem::DoCreate() {
    Instance = this;
    if (!Glyphs) {
        Glyphs = new TImageList(this);
        Glyphs->SetName(QStringLiteral("Glyphs"));
    }
    if (Glyphs->Count() == 0) AddDocumentGlyphs(Glyphs);
    DocItemHooks().TypeCaption = [this](Integer Code) { return TypeCaption(Code); };
    DocItemHooks().TypeImageIndex = [this](Integer Code) { return TypeImageIndex(Code); };
    DocItemHooks().FamilyDocDir = [] { return FamilyDocDir; };
    TDataModule::DoCreate();
}

String TDM_DocItem::TypeCaption(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    return Row ? Row->GetCaption() : String();
}

Integer TDM_DocItem::TypeImageIndex(Integer Code) {
    TCustomLookUpItem* Row = LUp_Types->FindItemById(Code);
    return Row ? Row->GetImageIndex() : -1;
}
