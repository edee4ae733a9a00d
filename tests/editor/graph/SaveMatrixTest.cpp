// Every way a drawing is saved to a file of the user's, against what can stand in the way: the picture's
// "Zachowaj" in its properties dialog, the editor's DXF/DWG save of the drawing, its metafile save, the
// host's code 3 (save a picture's drawing) and code 15 (rewrite a DXF as DWG), each with a file there already, a drawing the
// writer refuses, a full disk, a read-only file and a read-only folder. Each either saves or tells the
// user (a message; the host's answer), never both or neither, leaves what it did not replace as it was
// and leaves no temporary file behind.
#include "TestSkips.h"
#include "GraphDialogsFixture.h"

#include "cad/picture/VipImage.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/PictureObject.h"
#include "editor/graph/PictureProp.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"
#include "server/HostPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DiskFull.h"
#include "TestPaths.h"

namespace SaveMatrix {

bool DwgHelperInstalled() {
    return QFileInfo::exists(SourcePath("/cad/dwg-helper/node_modules/@mlightcad/libredwg-web/package.json"));
}

QByteArray Dxf(const QByteArray& Entities) {
    return "0\nSECTION\n2\nENTITIES\n" + Entities + "0\nENDSEC\n0\nEOF\n";
}
const QByteArray Line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n";
// A kind the DWG writer does not cover: such a drawing is refused as DWG (error 9).
const QByteArray Unwritable = "0\nARC_DIMENSION\n8\n0\n";

void Write(const QString& Name, const QByteArray& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

QByteArray Read(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<none>");
}

enum class TWhat { NoFile, FileThere, WriterRefuses, DiskFull, ReadOnlyFile, ReadOnlyFolder };
const char* Name(TWhat W) {
    switch (W) {
    case TWhat::NoFile: return "no file";
    case TWhat::FileThere: return "a file of that name";
    case TWhat::WriterRefuses: return "the writer refuses";
    case TWhat::DiskFull: return "disk full";
    case TWhat::ReadOnlyFile: return "read-only file";
    case TWhat::ReadOnlyFolder: return "read-only folder";
    }
    return "";
}

// The units dialog answers centimetres while the test runs.
struct TUnitsInCentimetres {
    std::function<bool(double, double, Byte&)> Saved = PictureUnitsDialog;
    TUnitsInCentimetres() {
        PictureUnitsDialog = [](double, double, Byte& Units) {
            Units = 1;
            return true;
        };
    }
    ~TUnitsInCentimetres() { PictureUnitsDialog = Saved; }
};

}  // namespace SaveMatrix



// A suite of its own (its own CTest entry): the dialogs' suite is long already.
class GraphSaveMatrix : public GraphDialogsTest {};

TEST_F(GraphSaveMatrix, EverySaveSavesOrTellsAndLeavesNoTemporaryFile) {
    InitializeCadPictures();
    using namespace SaveMatrix;
    const SaveMatrix::TUnitsInCentimetres Units;
    const bool Helper = SaveMatrix::DwgHelperInstalled();
    if (!Helper) std::cout << "[          ] the DWG helper's packages are not installed: code 15 is left out\n";
    enum TPath { Dialog, EditorSave, Metafile, Code3, Code15 };
    const char* PathNames[] = {"the dialog's Zachowaj", "the editor's DXF save", "the editor's metafile save", "code 3",
                               "code 15"};
    const TWhat Whats[] = {TWhat::NoFile,   TWhat::FileThere,    TWhat::WriterRefuses,
                           TWhat::DiskFull, TWhat::ReadOnlyFile, TWhat::ReadOnlyFolder};
    TLayer* A = Pic->Layers[0];
    A->AddObject(new TLineObject(0, 0, 100, 0));
    // The metafile of a drawing of a few lines is smaller than the full disk's limit.
    for (int I = 1; I <= 60; ++I) A->AddObject(new TLineObject(0, 2 * I, 100 + I, 2 * I));
    for (TPath Path : {Dialog, EditorSave, Metafile, Code3, Code15}) {
        if (Path == Code15 && !Helper) continue;
        for (TWhat What : Whats) {
            SCOPED_TRACE(std::string(PathNames[Path]) + ", " + Name(What));
            QTemporaryDir Dir;
            const QString Folder = Dir.filePath(QStringLiteral("plany"));
            ASSERT_TRUE(QDir().mkpath(Folder));
            const bool Refuse = What == TWhat::WriterRefuses;
            // The picture's drawing, and the file the host's code 15 rewrites.
            const QString Source = Dir.filePath(QStringLiteral("zrodlo.dxf"));
            Write(Source, Dxf(Refuse ? Line + Unwritable : Line));
            // The metafile writer refuses a name whose extension promises another format.
            const QString Extension = Path == EditorSave ? QStringLiteral("dxf")
                                    : Path == Metafile   ? (Refuse ? QStringLiteral("png") : QStringLiteral("emf"))
                                                         : QStringLiteral("dwg");
            const QString Target = QDir(Folder).filePath(QStringLiteral("plan.") + Extension);
            const QString Backup = QDir(Folder).filePath(QStringLiteral("plan.~") + Extension);
            const QString Host = QDir(Folder).filePath(QStringLiteral("plan.dxf"));
            if (Path == Code15) Write(Host, Read(Source));
            if (What != TWhat::NoFile) Write(Target, "earlier");
            Write(Backup, "older backup");
            const QByteArray HostBefore = Read(Host);
            // The editor's refusal: two layers named alike but for case.
            TLayer* Twin = nullptr;
            if (Path == EditorSave && Refuse) {
                Twin = new TLayer();
                Twin->SetName(QStringLiteral("a"));
                Twin->Id = -30;
                Pic->AddLayer(Twin);
                Twin->AddObject(new TLineObject(0, 10, 100, 10));
            }
            TDrawingHostPictures Pictures;
            uint32_t Handle = 0;
            if (Path == Dialog || Path == Code3) {
                OnForm<TF_PictureProp>([](TF_PictureProp* F) { F->Btn_Ok->Click(); }, mrOk);
                THostPicture Loaded;
                Handle = Pictures.LoadFromFile(Source, Loaded);
                SetModalHook({});
                ASSERT_NE(Handle, 0u);
            }
            if (What == TWhat::ReadOnlyFile) QFile::setPermissions(Target, QFileDevice::ReadOwner);
            if (What == TWhat::ReadOnlyFolder)
                QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            TMessageBoxTestSink Boxes;
            bool Answer = false;
            {
                const TDiskFull Full(What == TWhat::DiskFull);
                switch (Path) {
                case Dialog: {
                    // "Zachowaj" in the picture's properties dialog, the file chosen in its save dialog.
                    TFileDialogTestSink Files;
                    Files.QueueChoice(Target);
                    TPictureObject* P = Pictures.Picture(Handle);
                    OnForm<TF_PictureProp>([](TF_PictureProp* F) { F->Btn_Save->Click(); }, mrCancel);
                    P->EditProperties(nullptr);
                    SetModalHook({});
                    break;
                }
                case EditorSave: {
                    String Name = Target;
                    Answer = SavePictureAsDxfDwg(Pic, Name, true);
                    break;
                }
                case Metafile: {
                    String Name = Target;
                    Answer = Pic->SaveAsMetafile(Name, true);
                    break;
                }
                case Code3: Answer = Pictures.SaveDrawingAs(Handle, Target, -1, true); break;
                case Code15: Answer = TCadDrawingFiles().RewriteAsDwg(Host); break;
                }
            }
            QFile::setPermissions(Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(Target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (Twin) {
                Pic->Layers.erase(std::find(Pic->Layers.begin(), Pic->Layers.end(), Twin));
                delete Twin;
            }
            const QByteArray Now = Read(Target);
            const bool Saved = Path == Metafile ? Now.mid(40, 4) == " EMF" : Now.startsWith("AC1015") || Now.contains("ENTITIES");
            // Told: a message for the user's own commands, a false answer to the host (which tells).
            const bool Told = Path == Dialog ? Boxes.Count() == 1
                            : Path == EditorSave || Path == Metafile ? Boxes.Count() == 1 && !Answer
                                                 : !Answer && Boxes.Count() == 0;
            const bool ShouldSave = What == TWhat::NoFile || What == TWhat::FileThere;
            EXPECT_EQ(Saved, ShouldSave) << Now.left(40).toStdString();
            EXPECT_NE(Saved, Told) << "boxes " << Boxes.Count() << ", answer " << Answer
                                   << (Boxes.Count() ? ": " + Boxes.Last().Text.toStdString() : std::string());
            if (Path != Dialog) {
                EXPECT_EQ(Answer, Saved);
            }
            if (!Saved) {
                // Nothing it did not replace changed: the file there, its backup, the host's file.
                EXPECT_EQ(Now, What == TWhat::NoFile ? QByteArray("<none>") : QByteArray("earlier"));
                EXPECT_EQ(Read(Backup), QByteArray("older backup"));
                if (Path == Code15) {
                    EXPECT_EQ(Read(Host), HostBefore);
                }
            } else if (Path != Code15) {
                // Kept as the backup: what was there.
                EXPECT_EQ(Read(Backup), What == TWhat::FileThere ? QByteArray("earlier") : QByteArray("older backup"));
            } else {
                EXPECT_FALSE(QFileInfo::exists(Host));   // rewritten as DWG, the DXF gone
            }
            QStringList Left = QDir(Folder).entryList(QDir::Files | QDir::Hidden);
            Left.removeAll(QFileInfo(Target).fileName());
            Left.removeAll(QFileInfo(Backup).fileName());
            Left.removeAll(QFileInfo(Host).fileName());
            EXPECT_EQ(Left.join(' ').toStdString(), "");
        }
    }
}
