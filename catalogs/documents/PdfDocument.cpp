#include "PdfDocument.h"

#ifdef ARD_HAVE_POPPLER
#include <poppler-link.h>
#include <poppler-qt6.h>
#endif

#include <QFileInfo>

struct TPdfDocument::TData {
#ifdef ARD_HAVE_POPPLER
    std::unique_ptr<Poppler::Document> Doc;
#endif
};

TPdfDocument::TPdfDocument() : FData(std::make_unique<TData>()) {}
TPdfDocument::~TPdfDocument() = default;

#ifdef ARD_HAVE_POPPLER

bool PdfDocumentsAvailable() { return true; }

bool TPdfDocument::Open(const String& AFileName, String* Error) {
    // Poppler's own complaints about damaged files go nowhere: the caller reports the failure.
    static const bool Quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    (void)Quiet;
    Close();
    auto Fail = [&](const QString& Why) {
        if (Error) *Error = Why;
        FData->Doc.reset();
        return false;
    };
    if (!QFileInfo(AFileName).isFile()) return Fail(QStringLiteral("Brak pliku %1.").arg(AFileName));
    std::unique_ptr<Poppler::Document> Doc = Poppler::Document::load(AFileName);
    if (!Doc) return Fail(QStringLiteral("Plik %1 nie jest poprawnym dokumentem PDF.").arg(AFileName));
    if (Doc->isLocked()) return Fail(QStringLiteral("Dokument %1 jest chroniony hasłem.").arg(AFileName));
    if (Doc->numPages() <= 0) return Fail(QStringLiteral("Dokument %1 nie ma stron.").arg(AFileName));
    Doc->setRenderHint(Poppler::Document::Antialiasing);
    Doc->setRenderHint(Poppler::Document::TextAntialiasing);
    FData->Doc = std::move(Doc);
    FFileName = AFileName;
    return true;
}

void TPdfDocument::Close() {
    FData->Doc.reset();
    FFileName.clear();
}

bool TPdfDocument::IsOpen() const { return FData->Doc != nullptr; }

Integer TPdfDocument::PageCount() const { return FData->Doc ? FData->Doc->numPages() : 0; }

QSizeF TPdfDocument::PageSize(Integer Page) const {
    if (Page < 1 || Page > PageCount()) return QSizeF();
    std::unique_ptr<Poppler::Page> P = FData->Doc->page(Page - 1);
    return P ? P->pageSizeF() : QSizeF();
}

QImage TPdfDocument::RenderPage(Integer Page, double Dpi) const {
    if (Page < 1 || Page > PageCount() || Dpi <= 0) return QImage();
    std::unique_ptr<Poppler::Page> P = FData->Doc->page(Page - 1);
    return P ? P->renderToImage(Dpi, Dpi) : QImage();
}

namespace {

Integer PageOf(Poppler::Document* Doc, const Poppler::LinkDestination* Dest) {
    if (!Dest) return 0;
    if (!Dest->destinationName().isEmpty()) {
        std::unique_ptr<Poppler::LinkDestination> Named = Doc->linkDestination(Dest->destinationName());
        return Named ? std::max(0, Named->pageNumber()) : 0;
    }
    return std::max(0, Dest->pageNumber());
}

void Walk(Poppler::Document* Doc, const QVector<Poppler::OutlineItem>& Items, Integer Level,
          std::vector<TPdfOutlineEntry>& Out) {
    for (const Poppler::OutlineItem& Item : Items) {
        QSharedPointer<const Poppler::LinkDestination> Dest = Item.destination();
        Out.push_back({Item.name(), PageOf(Doc, Dest.data()), Level});
        if (Item.hasChildren()) Walk(Doc, Item.children(), Level + 1, Out);
    }
}

}  // namespace

std::vector<TPdfOutlineEntry> TPdfDocument::Outline() const {
    std::vector<TPdfOutlineEntry> Out;
    if (FData->Doc) Walk(FData->Doc.get(), FData->Doc->outline(), 0, Out);
    return Out;
}

Integer TPdfDocument::DestinationPage(const String& Name) const {
    if (!FData->Doc || Name.isEmpty()) return 0;
    std::unique_ptr<Poppler::LinkDestination> Dest = FData->Doc->linkDestination(Name);
    const Integer Page = Dest ? Dest->pageNumber() : 0;
    return Page >= 1 && Page <= PageCount() ? Page : 0;
}

std::vector<TPdfLink> TPdfDocument::Links(Integer Page) const {
    std::vector<TPdfLink> Out;
    if (Page < 1 || Page > PageCount()) return Out;
    std::unique_ptr<Poppler::Page> P = FData->Doc->page(Page - 1);
    if (!P) return Out;
    for (const std::unique_ptr<Poppler::Link>& L : P->links()) {
        TPdfLink Link;
        Link.Area = L->linkArea().normalized();
        if (L->linkType() == Poppler::Link::Goto) {
            const auto* Goto = static_cast<const Poppler::LinkGoto*>(L.get());
            // A link into another file leads nowhere here.
            if (Goto->isExternal()) continue;
            const Poppler::LinkDestination Dest = Goto->destination();
            Link.Page = PageOf(FData->Doc.get(), &Dest);
            if (Link.Page > PageCount()) Link.Page = 0;
        } else if (L->linkType() == Poppler::Link::Browse) {
            Link.Url = static_cast<const Poppler::LinkBrowse*>(L.get())->url();
        } else {
            continue;
        }
        if (Link.Page > 0 || !Link.Url.isEmpty()) Out.push_back(Link);
    }
    return Out;
}

#else

bool PdfDocumentsAvailable() { return false; }
std::vector<TPdfLink> TPdfDocument::Links(Integer) const { return {}; }
bool TPdfDocument::Open(const String&, String* Error) {
    if (Error) *Error = QStringLiteral("Przeglądanie dokumentów PDF nie jest dostępne.");
    return false;
}
void TPdfDocument::Close() { FFileName.clear(); }
bool TPdfDocument::IsOpen() const { return false; }
Integer TPdfDocument::PageCount() const { return 0; }
QSizeF TPdfDocument::PageSize(Integer) const { return QSizeF(); }
QImage TPdfDocument::RenderPage(Integer, double) const { return QImage(); }
std::vector<TPdfOutlineEntry> TPdfDocument::Outline() const { return {}; }
Integer TPdfDocument::DestinationPage(const String&) const { return 0; }

#endif
