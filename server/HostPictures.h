#pragma once
// The pictures the server holds for a host window, as picture objects of the drawing model: read from
// and written to the host's object streams, cloned, rendered as placeable Windows metafiles and freed.
// A picture made over a DWG/DXF drawing needs the CAD exchange to render, save or load from a file;
// without it those requests answer as when no picture module was built in.
#include "server/CopyData.h"

#include <map>
#include <memory>

class TPictureObject;

class TDrawingHostPictures : public THostPictures {
public:
    TDrawingHostPictures();
    ~TDrawingHostPictures() override;

    bool Contains(uint32_t Handle) const override;
    bool SaveDrawingAs(uint32_t Handle, const String& FileName, int32_t Version, bool KeepBackup) override;
    void Delete(uint32_t Handle) override;
    void Clear() override;
    uint32_t Clone(uint32_t Handle) override;
    bool Render(uint32_t Handle, THostPicture& Out) override;
    void Store(uint32_t Handle, TObjectStream& Stream) override;
    uint32_t Load(TObjectStream& Stream) override;
    uint32_t LoadFromFile(const String& FileName, THostPicture& Out) override;
    bool Edit(const TCopyDataPictureRec& Rec, THostPicture& Out) override;
    bool EditAvailable() const override;

    TPictureObject* Picture(uint32_t Handle) const;
    // The placeable Windows metafile of a picture's painting (the box's corner at 0, 0); empty when it
    // cannot be made (a DWG/DXF drawing without the CAD exchange).
    static QByteArray RenderWmf(TPictureObject* P);
    static void FillRecord(TPictureObject* P, uint32_t Handle, TCopyDataPictureRec& Rec);

private:
    uint32_t Add(std::unique_ptr<TPictureObject> P);
    std::map<uint32_t, std::unique_ptr<TPictureObject>> FItems;
    uint32_t FNext = 0;
};

// Code 15: a drawing file the host names rewritten as DWG beside it (".dwg" in place of its extension),
// in the version it was read in. Only an unchanged DWG can be written as DWG: anything else is refused
// before the host's file is touched.
class TCadDrawingFiles : public THostDrawingFiles {
public:
    bool RewriteAsDwg(const String& FileName) override;
};

// Starts the drawing module (with every object class) and installs its pictures and the DWG rewrite as
// the server's.
void InitializeHostPictures();
