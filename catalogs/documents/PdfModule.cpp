// The PDF module: documents read through Poppler's Qt binding, built as a loadable module of its own (see
// PdfModule.h); the document viewer loads it on first use.
#include "PdfModule.h"

#include <poppler-link.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

namespace {
using namespace PdfModule;

int PageOf(Poppler::Document* Doc, const Poppler::LinkDestination* Dest) {
    if (!Dest) return 0;
    if (!Dest->destinationName().isEmpty()) {
        std::unique_ptr<Poppler::LinkDestination> Named = Doc->linkDestination(Dest->destinationName());
        return Named ? std::max(0, Named->pageNumber()) : 0;
    }
    return std::max(0, Dest->pageNumber());
}

void Walk(Poppler::Document* Doc, const QVector<Poppler::OutlineItem>& Items, int Level, std::vector<TOutlineEntry>& Out) {
    for (const Poppler::OutlineItem& Item : Items) {
        QSharedPointer<const Poppler::LinkDestination> Dest = Item.destination();
        Out.push_back({Item.name(), PageOf(Doc, Dest.data()), Level});
        if (Item.hasChildren()) Walk(Doc, Item.children(), Level + 1, Out);
    }
}

class TPopplerDocument : public TDocument {
public:
    explicit TPopplerDocument(std::unique_ptr<Poppler::Document> D, std::vector<int> Pages)
        : Doc(std::move(D)), Existing(std::move(Pages)) {}

    int PageCount() const override { return int(Existing.size()); }
    QSizeF PageSize(int Page) const override {
        std::unique_ptr<Poppler::Page> P = PageAt(Page);
        return P ? P->pageSizeF() : QSizeF();
    }
    QImage RenderPage(int Page, double Dpi) const override {
        std::unique_ptr<Poppler::Page> P = PageAt(Page);
        return P ? P->renderToImage(Dpi, Dpi) : QImage();
    }
    std::vector<TOutlineEntry> Outline() const override {
        std::vector<TOutlineEntry> Out;
        Walk(Doc.get(), Doc->outline(), 0, Out);
        for (TOutlineEntry& E : Out) E.Page = Shown(E.Page);
        return Out;
    }
    int DestinationPage(const QString& Name) const override {
        std::unique_ptr<Poppler::LinkDestination> Dest = Doc->linkDestination(Name);
        return Dest ? Shown(Dest->pageNumber()) : 0;
    }
    std::vector<TLink> Links(int Page) const override {
        std::vector<TLink> Out;
        std::unique_ptr<Poppler::Page> P = PageAt(Page);
        if (!P) return Out;
        for (const std::unique_ptr<Poppler::Link>& L : P->links()) {
            TLink Link;
            Link.Area = L->linkArea().normalized();
            if (L->linkType() == Poppler::Link::Goto) {
                const auto* Goto = static_cast<const Poppler::LinkGoto*>(L.get());
                // A link into another file leads nowhere here.
                if (Goto->isExternal()) continue;
                const Poppler::LinkDestination Dest = Goto->destination();
                Link.Page = Shown(PageOf(Doc.get(), &Dest));
            } else if (L->linkType() == Poppler::Link::Browse) {
                Link.Url = static_cast<const Poppler::LinkBrowse*>(L.get())->url();
            } else {
                continue;
            }
            if (Link.Page > 0 || !Link.Url.isEmpty()) Out.push_back(Link);
        }
        return Out;
    }

private:
    // Page (1-based, as shown) of the pages that exist.
    std::unique_ptr<Poppler::Page> PageAt(int Page) const {
        return Page >= 1 && Page <= PageCount() ? Doc->page(Existing[size_t(Page - 1)]) : nullptr;
    }
    // The shown number of the document's page Number (1-based); 0 when that page does not exist.
    int Shown(int Number) const {
        const auto It = std::lower_bound(Existing.begin(), Existing.end(), Number - 1);
        return It != Existing.end() && *It == Number - 1 ? int(It - Existing.begin()) + 1 : 0;
    }
    std::unique_ptr<Poppler::Document> Doc;
    // The indexes of the pages that are there: a damaged page tree may claim more than it holds.
    std::vector<int> Existing;
};
}  // namespace

extern "C" __attribute__((visibility("default"))) PdfModule::TDocument* ArdPdfOpen(const QString& FileName, int* Result) {
    // Poppler's own complaints about damaged files go nowhere: the caller reports the failure.
    static const bool Quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    (void)Quiet;
    auto Fail = [&](TOpenResult R) -> TDocument* {
        *Result = R;
        return nullptr;
    };
    std::unique_ptr<Poppler::Document> Doc = Poppler::Document::load(FileName);
    if (!Doc) return Fail(orNotPdf);
    if (Doc->isLocked()) return Fail(orLocked);
    std::vector<int> Pages;
    for (int I = 0; I < Doc->numPages(); ++I)
        if (std::unique_ptr<Poppler::Page> P = Doc->page(I); P && !P->pageSizeF().isEmpty()) Pages.push_back(I);
    if (Pages.empty()) return Fail(orNoPages);
    Doc->setRenderHint(Poppler::Document::Antialiasing);
    Doc->setRenderHint(Poppler::Document::TextAntialiasing);
    *Result = orOpened;
    return new TPopplerDocument(std::move(Doc), std::move(Pages));
}
