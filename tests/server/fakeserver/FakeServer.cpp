// The server process with stand-in modules: catalogue modules that answer at once (one of them runs a
// local dialog loop), and a picture module that keeps byte strings as pictures. The process tests use
// it where the real modules are not built yet.
#include "platform/core/Codec.h"
#include "platform/forms/Forms.h"
#include "server/CatalogModules.h"
#include "server/CopyData.h"
#include "server/ServerForm.h"
#include "server/ServerMain.h"

#include <QFile>
#include <QtEndian>

#include <map>

namespace {
String FilterText(const TTypeFilter* Filter) {
    if (!Filter) return QStringLiteral("all");
    QStringList L;
    for (int T = 0; T < 256; ++T)
        if (Filter->test(size_t(T))) L << QString::number(T);
    return L.join(QLatin1Char(','));
}

// Select answers "symbol:types"; the symbol "dialog" shows a modal form until the file named by
// ARD_FAKE_DIALOG_MARK with ".close" added appears, and then answers how often the host raised it.
class TFakeModule : public TCatalogModule {
public:
    String Select(const String& Symbol, const TTypeFilter* Filter) override {
        if (Symbol == QLatin1String("dialog")) return RunDialog();
        if (Symbol == QLatin1String("fail")) throw Exception(QStringLiteral("the fake module fails"));
        return Symbol + QLatin1Char(':') + FilterText(Filter);
    }
    void View(const String&, const TTypeFilter*) override {}
    bool Info(TComponent*, const String&) override { return false; }
    void LoadIndex() override {}
    void LoadDocIndex() override {}

    static inline TForm* OpenDialog = nullptr;

private:
    String RunDialog() {
        // The test waits for this file before it talks to the open dialog.
        QFile Mark(QString::fromLocal8Bit(qgetenv("ARD_FAKE_DIALOG_MARK")));
        if (!Mark.fileName().isEmpty() && Mark.open(QIODevice::WriteOnly)) Mark.close();
        OpenDialog = new TForm(nullptr, TCustomForm::TCreateNew{});
        OpenDialog->SetCaption(QStringLiteral("Katalog"));
        // Commands sent meanwhile are refused; the test closes the dialog through the file system.
        auto* Poll = new TTimer(OpenDialog);
        Poll->SetInterval(20);
        Poll->SetOnTimer([Close = Mark.fileName() + QStringLiteral(".close")](TObject*) {
            if (OpenDialog && QFile::exists(Close)) OpenDialog->SetModalResult(mrOk);
        });
        OpenDialog->ShowModal();
        FreeObject(OpenDialog);
        OpenDialog = nullptr;
        auto* Form = dynamic_cast<TF_DO16_32Server*>(Application->MainForm());
        return QStringLiteral("raised=%1").arg(Form ? Form->RaiseCount() : -1);
    }
};

// Pictures are byte strings; a picture's metafile is its bytes repeated to the size its first byte asks
// for in kilobytes.
class TFakePictures : public THostPictures {
public:
    bool Contains(uint32_t H) const override { return FItems.count(H) > 0; }
    bool SaveDrawingAs(uint32_t, const String&, int32_t, bool) override { return false; }
    void Delete(uint32_t H) override { FItems.erase(H); }
    void Clear() override { FItems.clear(); }
    uint32_t Clone(uint32_t H) override { return Add(FItems.at(H)); }
    bool Render(uint32_t H, THostPicture& Out) override {
        const QByteArray& B = FItems.at(H);
        const int Size = B.isEmpty() ? 0 : uint8_t(B[0]) * 1000;
        while (Out.Metafile.size() < Size) Out.Metafile += B;
        Out.Metafile.truncate(Size);
        Out.Rec.PictureHandle = H;
        Out.Rec.Width = int32_t(B.size());
        return true;
    }
    void Store(uint32_t H, TObjectStream& S) override {
        const QByteArray& B = FItems.at(H);
        S.WriteInteger(Integer(B.size()));
        S.Write(B.constData(), Integer(B.size()));
    }
    uint32_t Load(TObjectStream& S) override {
        const Integer N = S.ReadInteger();
        if (N < 0 || N > 1 << 20) return 0;
        QByteArray B(N, '\0');
        if (S.Read(B.data(), N) != N) return 0;
        return Add(B);
    }
    uint32_t LoadFromFile(const String& FileName, THostPicture& Out) override {
        QFile F(FileName);
        if (!F.open(QIODevice::ReadOnly)) return 0;
        const uint32_t H = Add(F.readAll());
        Render(H, Out);
        return H;
    }
    bool Edit(const TCopyDataPictureRec& Rec, THostPicture& Out) override {
        if (!Contains(Rec.PictureHandle)) return false;
        Render(Rec.PictureHandle, Out);
        Out.Rec.X = Rec.X;
        return true;
    }

private:
    uint32_t Add(const QByteArray& B) {
        FItems[++FNext] = B;
        return FNext;
    }
    std::map<uint32_t, QByteArray> FItems;
    uint32_t FNext = 0x100;
};

TFakeModule Module;
}  // namespace

int main(int argc, char** argv) {
    return RunServer(argc, argv, [] {
        for (TCatalogRole R : {TCatalogRole::Producers, TCatalogRole::Radiators, TCatalogRole::Valves, TCatalogRole::Pipes})
            RegisterCatalogModule(R, &Module);
        SetHostPicturesFactory([] { return std::make_unique<TFakePictures>(); });
    });
}
