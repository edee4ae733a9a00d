/*
 * Implements a picture placed in a drawing: it owns either a metafile or bitmap (FGraphic) or a
 * DWG/DXF image (FDwg), and answers size, format and file name from whichever is set. Graphics
 * come in through SetGraphic, SetDwgGraphic, LoadFromFile or the stream loaders, which free the
 * old one first, so the two holders are not filled together. The setters and LoadFromFile resize
 * the rectangle to the new graphic, while the stream loaders keep the stored rectangle and take
 * only Aspect. Dragging then works from Aspect and Stretched, and LimitSize bounds the result.
 * Paint switches the shared draw state to the picture's colour mode and puts it back when it
 * leaves.
 */
#include "drawing/PictureObject.h"

#include <QFileInfo>

#include "drawing/DrawAttrs.h"
#include "drawing/Layer.h"
#include "drawing/MiscObjectsStrings.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/ObjStream.h"
#include "objects/StreamRegistry.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// The names ending in F read the stored value, where "not set" is visible; the plain names read
// the value in effect after the defaults. Both go through the same setter, so writing the unset
// value through either one returns the picture to the default.
BEGIN_CLASS(TPictureObject, TRectangleObject)
    PROPERTY_READONLY("PicFormatStr", &TPictureObject::PicFormatStr)
    PROPERTY_READONLY("PicFormatName", &TPictureObject::PicFormatName)
    PROPERTY("FileName", &TPictureObject::GetFileName, &TPictureObject::SetFileName)
    PROPERTY("ShowFrame", &TPictureObject::ShowFrame, &TPictureObject::SetShowFrame)
    PROPERTY("ColorMode", &TPictureObject::GetColorMode, &TPictureObject::SetColorMode)
    PROPERTY("ColorModeF", [](TPictureObject* O) { return Integer(O->ColorModeF); }, &TPictureObject::SetColorMode)
    PROPERTY("MonoColor", [](TPictureObject* O) { return Integer(O->GetMonoColor()); }, &TPictureObject::SetMonoColor)
    PROPERTY("MonoColorF", &TPictureObject::MonoColorF, &TPictureObject::SetMonoColor)
    PROPERTY("RipPaintMode", &TPictureObject::GetRipPaintMode, &TPictureObject::SetRipPaintMode)
    PROPERTY("RipPaintModeF", [](TPictureObject* O) { return Integer(O->RipPaintModeF); }, &TPictureObject::SetRipPaintMode)
    PROPERTY_READONLY("DateTime", [](TPictureObject* O) { return O->DateTime; })
    PROPERTY("Units", &TPictureObject::GetUnits, &TPictureObject::SetUnits)
END_CLASS

std::function<double()> PictureClock = [] { return double(Now()); };
std::function<bool(TPictureObject*, TObject*)> PicturePropertiesDialog;

namespace {
// MaxSide is the full length of -MaxHalf..MaxHalf, so a side cut to it can still be shifted to lie
// inside the drawing.
constexpr Integer MaxSide = 32000, MaxHalf = 16000;

Integer Clamp(Integer V, Integer Limit) { return std::clamp(V, -Limit, Limit); }
// Zero counts as positive, so a size rebuilt as sign times length does not collapse when the old
// side was 0.
Integer SignOf(Integer V) { return V < 0 ? -1 : 1; }
// Coordinates are whole hundredths of a unit: 1234 is shown as 12.34.
String Hundredths(double V) { return FloatToStrF(V / 100, ffFixed, 15, 2); }

// Makes a holder of the matching kind, so that the copy has a file name and can be stored. Null or
// a graphic of another kind gives null, which SetGraphic treats as no graphic.
std::unique_ptr<TGraphic> CopyGraphic(TGraphic* G) {
    std::unique_ptr<TGraphic> C;
    if (dynamic_cast<TMetafile*>(G)) {
        auto* M = new TNewMetaFile();
        // The pointer is owned before Assign runs, so an exception there does not leak the new
        // holder.
        C.reset(M);
        M->Assign(G);
        if (auto* N = dynamic_cast<TNewMetaFile*>(G)) M->FileName = N->FileName;
    } else if (dynamic_cast<TBitmap*>(G)) {
        auto* B = new TNewBitmap();
        C.reset(B);
        B->Assign(G);
        if (auto* N = dynamic_cast<TNewBitmap*>(G)) B->FileName = N->FileName;
    }
    return C;
}
}  // namespace

TPictureObject::TPictureObject() : TPictureObject(0, 0, 10, 10) {}

TPictureObject::TPictureObject(Integer X1, Integer Y1, Integer X2, Integer Y2) : TRectangleObject(X1, Y1, X2, Y2) {
    ObjClass = okPicture;
    Filled = true;
    // The clock is replaceable and may be empty; then the date is 0.
    DateTime = PictureClock ? PictureClock() : 0;
}

TPictureObject::~TPictureObject() = default;

// ---- The graphic ----

Integer TPictureObject::GetPicFormat() const {
    if (auto* M = dynamic_cast<TNewMetaFile*>(FGraphic.get())) return M->PicFormat();
    if (dynamic_cast<TMetafile*>(FGraphic.get())) return static_cast<TMetafile*>(FGraphic.get())->Enhanced() ? 1 : 2;
    if (FGraphic) return PicFormat::BMP;
    if (FDwg) return FDwg->Format();
    return PicFormat::None;
}

// The names lie in the string table in the order of the format codes: none is 10368, DWG (10) is
// 10378.
String TPictureObject::PicFormatName() const { return LoadStr(10368 + GetPicFormat()); }

// Both sizes are 0 without a graphic, and a graphic may report 0 itself, so callers test for 0
// before dividing.
Integer TPictureObject::GraphicWidth() const { return FGraphic ? FGraphic->Width() : FDwg ? FDwg->Width() : 0; }
Integer TPictureObject::GraphicHeight() const { return FGraphic ? FGraphic->Height() : FDwg ? FDwg->Height() : 0; }

String TPictureObject::GetFileName() const {
    if (auto* M = dynamic_cast<TNewMetaFile*>(FGraphic.get())) return M->FileName;
    if (auto* B = dynamic_cast<TNewBitmap*>(FGraphic.get())) return B->FileName;
    if (FDwg) return FDwg->FileName();
    return String();
}

// The name lives in the graphic, so without one the new name is dropped. A name that differs only
// in letter case counts as unchanged and keeps the old spelling.
void TPictureObject::SetFileName(const String& Name) {
    if (Name.compare(GetFileName(), Qt::CaseInsensitive) == 0) return;
    if (auto* M = dynamic_cast<TNewMetaFile*>(FGraphic.get())) M->FileName = Name;
    if (auto* B = dynamic_cast<TNewBitmap*>(FGraphic.get())) B->FileName = Name;
    if (FDwg) FDwg->SetFileName(Name);
}

// A stored 0 means "use the configured default"; the result is at least 1, even when the
// configuration is absent or holds 0.
Integer TPictureObject::GetColorMode() const {
    if (ColorModeF) return ColorModeF;
    return std::max(GlobalDrawConfig() ? GlobalDrawConfig()->DefColorMode : 1, 1);
}

void TPictureObject::SetColorMode(Integer V) {
    // Limited before the narrowing to a byte, so 300 becomes 8 and does not wrap to 44. 0 stays
    // allowed because it selects the default.
    const Byte M = Byte(std::clamp(V, 0, 8));
    if (M == ColorModeF) return;
    ColorModeF = M;
    Redraw();
}

TColor TPictureObject::GetMonoColor() const {
    // EmptyInt marks "not set" here and in the configuration, since 0 is a real colour (black).
    // Order: own colour, configured colour, then middle grey.
    if (MonoColorF != EmptyInt) return TColor(MonoColorF);
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    if (C && Integer(C->DefMonoColor) != EmptyInt) return C->DefMonoColor;
    return 0x808080;
}

void TPictureObject::SetMonoColor(Integer V) {
    if (V == MonoColorF) return;
    MonoColorF = V;
    Redraw();
}

// Works like GetColorMode: a stored 0 falls back to the configuration, and the result is at least
// 1.
Integer TPictureObject::GetRipPaintMode() const {
    if (RipPaintModeF) return RipPaintModeF;
    return std::max(GlobalDrawConfig() ? GlobalDrawConfig()->DefRipPaintMode : 1, 1);
}

void TPictureObject::SetRipPaintMode(Integer V) {
    const Byte M = Byte(std::clamp(V, 0, 3));
    if (M == RipPaintModeF) return;
    RipPaintModeF = M;
    Redraw();
}

// A DWG/DXF image knows its own units; for the other graphics the answer is fixed by kind.
Integer TPictureObject::GetUnits() const {
    if (FDwg) return FDwg->Units();
    return dynamic_cast<TBitmap*>(FGraphic.get()) ? 5 : 0;
}

// Changes the current DWG/DXF image and does nothing for other pictures. The Units field stays as
// it is; LoadFromFile hands that field to the image it creates.
void TPictureObject::SetUnits(Integer V) {
    if (FDwg) FDwg->SetUnits(Byte(V));
}

void TPictureObject::SetShowFrame(bool V) {
    if (V == ShowFrame) return;
    ShowFrame = V;
    Redraw();
}

void TPictureObject::FreeGraphic() {
    FGraphic.reset();
    FDwg.reset();
}

// Leaves dX and dY alone, because the stream loaders have just read them from the record. A
// missing graphic or a zero side gives 1.0 and avoids a division by zero.
void TPictureObject::TakeAspectFromGraphic() {
    const Integer W = GraphicWidth(), H = GraphicHeight();
    Aspect = HasGraphic() && W != 0 && H != 0 ? std::fabs(double(W) / H) : 1.0;
}

void TPictureObject::SetGraphic(TGraphic* G) {
    // Setting the graphic already held must stop here: FreeGraphic would destroy the source before
    // it could be copied.
    if (G && G == FGraphic.get()) return;
    FreeGraphic();
    if (G) FGraphic = CopyGraphic(G);
    if (!HasGraphic()) {
        dX = dY = 10;
        Aspect = 1.0;
    } else {
        // A side of at least 1 keeps the aspect division valid for a graphic that reports size 0.
        dX = std::max(GraphicWidth(), 1);
        dY = std::max(GraphicHeight(), 1);
        Aspect = std::fabs(double(dX) / dY);
    }
    UpdateLineData();
}

void TPictureObject::SetDwgGraphic(const IDwgImage* G) {
    if (G && G == FDwg.get()) return;
    FreeGraphic();
    if (G) FDwg = G->Copy();
    if (FDwg) {
        dX = std::max(FDwg->Width(), 1);
        dY = std::max(FDwg->Height(), 1);
        Aspect = std::fabs(double(dX) / dY);
    } else {
        dX = dY = 10;
        Aspect = 1.0;
    }
    UpdateLineData();
}

// Fits the rectangle to the graphic. NaturalSize wins over Stretched, and a stretched picture
// keeps its sides.
void TPictureObject::UpdateSize() {
    if (!HasGraphic()) {
        dX = dY = 10;
    } else {
        const double GW = GraphicWidth(), GH = GraphicHeight();
        if (NaturalSize) {
            dX = Integer(GW);
            dY = Integer(GH);
        } else if (!Stretched && GW != 0 && GH != 0) {
            // The side with the larger scale is kept and the other follows it. A 200 x 100 graphic
            // in a 400 x 100 box has scales 2 and 1, so dY becomes 400 / 200 * 100 = 200. The
            // signs are kept, as a side may run in the negative direction.
            if (std::fabs(dX / GW) > std::fabs(dY / GH))
                dY = (dY <= 0 ? -1 : 1) * std::abs(RoundCoord(dX / GW * GH));
            else
                dX = (dX <= 0 ? -1 : 1) * std::abs(RoundCoord(dY / GH * GW));
        }
    }
    UpdateLineData();
}

bool TPictureObject::LoadFromFile(const String& FileName, bool ShowWait) {
    try {
        const String Ext = QFileInfo(FileName).suffix().toUpper();
        // Tested before anything is freed, so a file with a wrong extension leaves the present
        // graphic in place, though DateTime still ends as 0.
        if (Ext != QStringLiteral("DXF") && Ext != QStringLiteral("DWG"))
            throw EInvalidGraphic(FormatOrAsIs(QStringLiteral("Nieznane rozszerzenie pliku rysunkowego (.%s)"), {Ext}));
        std::unique_ptr<IDwgImage> Image = NewDwgImage();
        // The units must be set before loading, while the image is still empty.
        Image->SetUnits(Units);
        try {
            Image->LoadFromFile(FileName, ShowWait);
        } catch (...) {
            // When the load itself throws, the old graphic goes too, and the object is left
            // without a picture but with its old rectangle. The rethrow lets the outer handlers
            // report the error.
            FreeGraphic();
            throw;
        }
        Filled = true;
        FreeGraphic();
        FDwg = std::move(Image);
        // The file is what UpdateFromFile reloads.
        if (FDwg->FileName().isEmpty()) FDwg->SetFileName(FileName);
        // The image's own scale enters the size: a width of 120 at scale 2.5 gives dX = 300. The
        // aspect is taken from these rounded sides.
        dX = std::max(RoundCoord(FDwg->Width() * FDwg->Scale()), 1);
        dY = std::max(RoundCoord(FDwg->Height() * FDwg->Scale()), 1);
        Aspect = std::fabs(double(dX) / dY);
        UpdateLineData();
        const QFileInfo Info(FileName);
        // DateTime becomes the file's modification time, not the time of loading; 0 means that
        // there is no date.
        DateTime = Info.exists() ? double(QDateTimeToDateTime(Info.lastModified())) : 0;
        return true;
    } catch (const ECancelOperation&) {
    } catch (const EInvalidGraphic& E) {
        ShowErrorFmt(20129, {FileName, QString::fromUtf8(E.what())});
    } catch (const std::exception& E) {
        ShowErrorText(QString::fromUtf8(E.what()));
    }
    DateTime = 0;
    return false;
}

TSaveResult TPictureObject::SaveGraphicToFile(const String& Name, bool KeepBackup) {
    // A DWG/DXF image writes itself. Other graphics go through a temporary file, so an empty
    // object has to be turned away in between.
    if (FDwg) return FDwg->SaveDrawingAs(Name, -1, KeepBackup);
    if (!FGraphic) return TSaveResult::Failed(String());
    // The temporary file keeps the extension: graphics choose their format by it.
    const String Ext = QFileInfo(Name).suffix();
    return SaveFileSafely(
        Name,
        [&](const String& Temp, String&) {
            FGraphic->SaveToFile(Temp);
            return true;
        },
        KeepBackup, Ext.isEmpty() ? String() : QStringLiteral(".") + Ext);
}

// The refusals run from the frozen layer to the missing dialog; only the frozen layer shows a
// message.
bool TPictureObject::EditProperties(TObject* Owner) {
    if (Layer && Layer->Frozen()) {
        ShowErrorFmt(20103, {Layer->GetName()});
        return false;
    }
    TVectPicture* P = GetPicture();
    if (P && P->ReadOnly) return false;
    if (!PicturePropertiesDialog) return false;
    TUpdateRegion Before;
    // The covered area is collected before the dialog, since an accepted dialog may move or resize
    // the object. The old and the new area are both invalidated afterwards, otherwise remains of
    // the old picture could stay on screen.
    AddToRegion(&Before);
    if (!PicturePropertiesDialog(this, Owner)) return false;
    Before.Invalidate(P, true);
    TUpdateRegion After;
    AddToRegion(&After);
    After.Invalidate(P, true);
    if (P) {
        P->Modified = true;
        P->UpdateSelectors();
    }
    return true;
}

// ---- Records ----

void TPictureObject::Load(TObjectStream& S) {
    TRectangleObject::Load(S);
    // The fixed part is 19 bytes: the date (8), three flags, the format code, the fill flag, two
    // mode bytes and the mono colour (4). The order of the reads must match Store.
    RequireBytes(S, 8 + 3 + 1 + 1 + 2 + 4);
    DateTime = S.ReadDouble();
    // EmptyFloat stands for a missing date, and the picture then counts as new.
    if (DateTime == EmptyFloat) DateTime = PictureClock ? PictureClock() : 0;
    Stretched = S.ReadBool();
    NaturalSize = S.ReadBool();
    ShowFrame = S.ReadBool();
    const Byte Format = S.ReadByte();
    Filled = S.ReadBool();
    ColorModeF = S.ReadByte();
    RipPaintModeF = S.ReadByte();
    MonoColorF = S.ReadInteger();
    ObjClass = okPicture;
    FreeGraphic();
    String Name;
    try {
        switch (Format) {
        case PicFormat::EMF:
        case PicFormat::WMF: {
            auto* M = new TNewMetaFile();
            FGraphic.reset(M);
            M->Load(S);
            break;
        }
        case PicFormat::BMP: {
            auto* B = new TNewBitmap();
            FGraphic.reset(B);
            B->Load(S);
            break;
        }
        case PicFormat::DXF:
        case PicFormat::DWG:
            FDwg = NewDwgImage();
            FDwg->Load(S);
            break;
        // A code without a holder leaves the object without a graphic, and no further bytes are
        // read for it.
        default: break;
        }
    } catch (const EInvalidGraphic& E) {
        // The holder read its whole record: the drawing goes on without this graphic.
        Name = GetFileName();
        // The file name has to be fetched before this, because it is freed together with the
        // graphic.
        FreeGraphic();
        ShowErrorFmt(10427, {Name, QString::fromUtf8(E.what())});
    } catch (...) {
        // After any other error the position in the stream is not known to be right, so the error
        // goes on to the caller.
        FreeGraphic();
        throw;
    }
    TakeAspectFromGraphic();
}

// Reads the older, shorter record: no date, colour modes or fill flag, so Filled is set to true
// here. Every error is passed on, including damaged graphic data, which Load reports and survives.
void TPictureObject::Load16(TObjectStream& S) {
    TRectangleObject::Load16(S);
    RequireBytes(S, 4);
    Stretched = S.ReadBool();
    NaturalSize = S.ReadBool();
    ShowFrame = S.ReadBool();
    Byte Format = S.ReadByte();
    // This record's codes lie one below the present ones: 1 becomes WMF (2) and 2 becomes BMP (3),
    // while 0 remains "none".
    if (Format) ++Format;
    ObjClass = okPicture;
    Filled = true;
    FreeGraphic();
    try {
        if (Format == PicFormat::EMF || Format == PicFormat::WMF) {
            auto* M = new TNewMetaFile();
            FGraphic.reset(M);
            M->Load(S);
            RequireBytes(S, 4);
            // Four more bytes follow a metafile here. The value is not used, but it must be read
            // to keep the stream in step.
            S.ReadInteger();
        } else if (Format == PicFormat::BMP) {
            auto* B = new TNewBitmap();
            FGraphic.reset(B);
            B->Load(S);
        }
    } catch (...) {
        FreeGraphic();
        throw;
    }
    TakeAspectFromGraphic();
}

void TPictureObject::Store(TObjectStream& S) {
    TRectangleObject::Store(S);
    S.WriteDouble(DateTime);
    S.WriteBoolean(Stretched);
    S.WriteBoolean(NaturalSize);
    S.WriteBoolean(ShowFrame);
    // Load picks the holder by this code, so it has to agree with the graphic record written at
    // the end. For an empty object the code is 0 and no graphic record follows.
    const Integer Format = GetPicFormat();
    S.WriteByte(Byte(Format));
    S.WriteBoolean(Filled);
    S.WriteByte(ColorModeF);
    S.WriteByte(RipPaintModeF);
    S.WriteInteger(MonoColorF);
    if (auto* M = dynamic_cast<TNewMetaFile*>(FGraphic.get()))
        M->Store(S);
    else if (auto* B = dynamic_cast<TNewBitmap*>(FGraphic.get()))
        B->Store(S);
    else if (FDwg)
        FDwg->Store(S);
}

// ---- Painting and export ----

void TPictureObject::Paint(HDC Dc, double) {
    TDrawState& St = DrawState();
    if (St.PaintingSuppressed) return;
    if (PaintMode == pmErased) {
        FillRectPolygon(Dc, X, Y, X + dX, Y + dY);
        return;
    }
    const Integer SavedMode = St.DrawColorMode;
    const TColor SavedFixed = St.DrawFixedColor;
    // The destructor puts the shared draw state back on every way out, including the early return
    // before the frame and an exception while the graphic plays.
    struct TRestore {
        TDrawState& St;
        Integer Mode;
        TColor Fixed;
        ~TRestore() {
            St.DrawColorMode = Mode;
            St.DrawFixedColor = Fixed;
        }
    } Restore{St, SavedMode, SavedFixed};
    const Integer Own = GetColorMode();
    St.DrawColorMode = CombineColorModes(SavedMode, Own);
    St.DrawFixedColor = GetMonoColor();
    // When the combination gives 2 or 3, a picture whose own mode is 7 or 8 keeps that mode, with
    // its mono colour turned to grey.
    if ((St.DrawColorMode == 2 || St.DrawColorMode == 3) && (Own == 7 || Own == 8)) {
        St.DrawColorMode = Own;
        St.DrawFixedColor = TColor(ColorToGray(GetMonoColor()));
    }
    // A moving picture is its frame only (the XOR image is drawn twice).
    if (PaintMode != pmMoving) {
        if (auto* B = dynamic_cast<TBitmap*>(FGraphic.get()))
            StretchBitmap(B, Dc, X, Y, dX, dY);
        else if (FGraphic)
            PlayMetafileColored(FGraphic.get(), Dc, X, Y, dX, dY, Filled);
        else if (FDwg) {
            // The image keeps its own fill flag, so the object's flag is handed over before each
            // painting.
            FDwg->SetFilled(Filled);
            FDwg->Paint(Dc, TRect(X, Y, X + dX, Y + dY));
        }
    }
    const bool Shifted = St.MoveDeltaX != 0 || St.MoveDeltaY != 0;
    // Without ShowFrame the outline is still drawn in ordinary painting. It is left out only in
    // read-only painting, in export, or while a move offset is set.
    if (!ShowFrame && (St.ReadOnlyPainting || St.Exporting || Shifted)) return;
    HPEN Made = nullptr;
    HGDIOBJ Old = nullptr;
    if (PaintMode != pmMoving) {
        TColor C = St.DrawPen ? St.DrawPen->Color() : TColor(0);
        // Normal painting takes the configured frame colour; the other modes keep the colour of
        // the current drawing pen. When moving, no pen is made and the one already selected in Dc
        // draws the outline.
        if (PaintMode == pmNormal) C = GlobalDrawConfig() ? GlobalDrawConfig()->FrameColor : TColor(0);
        Made = CreatePen(PS_SOLID, 0, DrawModeColor(C, false));
        Old = SelectObject(Dc, HGDIOBJ(Made));
    }
    // The far edges lie one unit inside X + dX and Y + dY. The first point is repeated because
    // Polyline does not close the figure.
    TPoint P[5] = {{X, Y}, {X + dX - 1, Y}, {X + dX - 1, Y + dY - 1}, {X, Y + dY - 1}, {X, Y}};
    Polyline(Dc, P, 5);
    if (Made) {
        // The old pen goes back first, since GDI must not delete a pen that is still selected.
        SelectObject(Dc, Old);
        DeleteObject(HGDIOBJ(Made));
    }
}

// Only a DWG/DXF image is attached by its file name; metafiles and bitmaps add nothing here.
void TPictureObject::ExportToCanvas(IExportCanvas& Canvas) {
    if (FDwg) Canvas.Attach(GetFileName(), this);
}

void TPictureObject::GetHint(String& S) {
    S = PicFormatName();
    // Without a layer Y is negated, and dY is negated in the text too, so heights read as growing
    // upwards.
    const Integer UX = Layer ? Layer->UserX(X) : X, UY = Layer ? Layer->UserY(Y) : -Y;
    S += QStringLiteral("  X=") + Hundredths(UX) + QStringLiteral("  Y=") + Hundredths(UY) + QStringLiteral("  dX=") +
         Hundredths(dX) + QStringLiteral("  dY=") + Hundredths(-double(dY));
    const Integer W = GraphicWidth(), H = GraphicHeight();
    // The scale is the placed size against the graphic's own: dX = 400 for a width of 200 shows
    // SX=200.0%.
    if (HasGraphic() && W != 0 && H != 0)
        S += QStringLiteral("  SX=") + FloatToStrF(std::fabs(double(dX) / W) * 100, ffFixed, 15, 1) +
             QStringLiteral("%  SY=") + FloatToStrF(std::fabs(double(dY) / H) * 100, ffFixed, 15, 1) +
             QStringLiteral("%");
    S += QStringLiteral("  ") + LoadStr(10408) + QStringLiteral(": ") + GetLayerName();
}

void TPictureObject::Clone(TObjectCollection* Layers, TLayer* RefLayer, TGraphObject*& Dest) {
    if (!Dest) Dest = new TPictureObject(X, Y, X + dX, Y + dY);
    // The graphic is set before the base Clone because SetGraphic and SetDwgGraphic reset dX and
    // dY to the graphic's size; run later, they would overwrite a copied rectangle. Aspect is
    // copied last for the same reason.
    if (auto* D = dynamic_cast<TPictureObject*>(Dest)) {
        if (FDwg)
            D->SetDwgGraphic(FDwg.get());
        else
            D->SetGraphic(FGraphic.get());
    }
    TRectangleObject::Clone(Layers, RefLayer, Dest);
    if (auto* D = dynamic_cast<TPictureObject*>(Dest)) {
        D->NaturalSize = NaturalSize;
        D->Stretched = Stretched;
        D->ShowFrame = ShowFrame;
        D->ColorModeF = ColorModeF;
        D->RipPaintModeF = RipPaintModeF;
        D->MonoColorF = MonoColorF;
        D->Aspect = Aspect;
        D->DateTime = DateTime;
        D->ObjClass = okPicture;
    }
}

// ---- Handles ----

void TPictureObject::LimitSize() {
    // A stretched picture has independent sides, so each one is cut to MaxSide alone. Otherwise
    // the longer side is cut to MaxHalf and the other is recomputed from Aspect.
    if (Stretched) {
        dX = Clamp(dX, MaxSide);
        dY = Clamp(dY, MaxSide);
        UpdateSize();
        return;
    }
    const double A = Aspect > 0 ? Aspect : 1.0;
    if (std::abs(dX) >= std::abs(dY)) {
        // With Aspect 2, a picture of 20000 x -10000 becomes 16000 x -8000; the signs survive.
        if (std::abs(dX) > MaxHalf) {
            dX = SignOf(dX) * MaxHalf;
            dY = SignOf(dY) * RoundCoord(MaxHalf / A);
        }
    } else if (std::abs(dY) > MaxHalf) {
        dY = SignOf(dY) * MaxHalf;
        dX = SignOf(dX) * RoundCoord(MaxHalf * A);
    }
    UpdateLineData();
}

void TPictureObject::MoveHandle(Integer Index, Integer NewX, Integer NewY, Integer DX, Integer DY, double HandleAngle) {
    if (!HasGraphic()) {
        TRectangleObject::MoveHandle(Index, NewX, NewY, DX, DY, HandleAngle);
        LimitSize();
        return;
    }
    // Handles 1 to 4 are the corners and keep the aspect. Any other handle stretches freely and
    // sets Stretched, so that UpdateSize no longer fits the sides to the graphic.
    if (Index >= 1 && Index <= 4) {
        ResizeRect(Index, NewX, NewY, DX, DY, false, X, Y, dX, dY);
        // Keeps the ratio below from dividing by zero when the box is dragged flat.
        if (dY == 0) dY = 1;
        const double A = Aspect > 0 ? Aspect : 1.0;
        // These corners move the box's origin in X or in Y. When the aspect correction changes a
        // side, the origin shifts by the same amount and the opposite edge stays still.
        const bool MovesX = Index == 1 || Index == 3, MovesY = Index == 1 || Index == 4;
        // The side that is relatively too short grows. With Aspect 2, a box of 300 x 100 gets dY =
        // 150, and a handle that moves Y also lowers Y by 50, so Y + dY is unchanged.
        if (std::fabs(double(dX) / dY) > A) {
            const Integer New = SignOf(dY) * std::abs(RoundCoord(dX / A));
            if (MovesY) Y -= New - dY;
            dY = New;
        } else {
            const Integer New = SignOf(dX) * std::abs(RoundCoord(dY * A));
            if (MovesX) X -= New - dX;
            dX = New;
        }
        Stretched = false;
    } else {
        TRectangleObject::MoveHandle(Index, NewX, NewY, DX, DY, HandleAngle);
        Stretched = true;
    }
    LimitSize();
}

void TPictureObject::KeepShape(TShapeState& S) const {
    TRectangleObject::KeepShape(S);
    // Dragging a handle changes Stretched, so it is kept with the rectangle; a restored shape with
    // the wrong flag would be refitted differently by UpdateSize.
    S.Put(Stretched);
}

void TPictureObject::RestoreShape(TShapeState& S) {
    TRectangleObject::RestoreShape(S);
    Stretched = S.Get() != 0;
}

// ---- Placing ----

void PlaceRectObjectAtOrigin(TLineObject* Obj) {
    Obj->dX = Clamp(Obj->dX, MaxSide);
    Obj->dY = Clamp(Obj->dY, MaxSide);
    // Puts the lower edge of the box at 0, whichever way the side runs: 300 gives 0 and -300 gives
    // 300. A side longer than 16000 starts below 0 so that it ends at 16000: 20000 gives -4000,
    // and -20000 gives 16000.
    auto Place = [](Integer D) { return D > 0 ? (D > MaxHalf ? MaxHalf - D : 0) : std::min(std::abs(D), MaxHalf); };
    Obj->X = Place(Obj->dX);
    Obj->Y = Place(Obj->dY);
    Obj->UpdateLineData();
}

void KeepObjectInDrawing(TLineObject* Obj) {
    Obj->dX = Clamp(Obj->dX, MaxSide);
    Obj->dY = Clamp(Obj->dY, MaxSide);
    // The ends are ordered first, since D may be negative. For P = 15800 and D = 500 the upper end
    // is 16300, so P becomes 15500. One shift is enough because the side was already cut to 32000.
    auto Shift = [](Integer P, Integer D) {
        const Integer Lo = std::min(P, P + D), Hi = std::max(P, P + D);
        if (Lo < -MaxHalf) return P + (-MaxHalf - Lo);
        if (Hi > MaxHalf) return P - (Hi - MaxHalf);
        return P;
    };
    Obj->X = Shift(Obj->X, Obj->dX);
    Obj->Y = Shift(Obj->Y, Obj->dY);
    Obj->UpdateLineData();
}

// Call this before reading drawings that hold pictures, as the stream registry must know the class
// to create it.
void RegisterPictureObjects() {
    RegisterMiscObjectStrings();
    RegisterStreamClass<TPictureObject>();
}
