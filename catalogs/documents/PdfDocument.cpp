/*
 * Forwards document calls to an object created by the PDF module, after checking that the document
 * is open and the page number lies in 1..PageCount. Open must succeed first; until then the
 * queries return zero, empty or null values. A build without ARD_HAVE_POPPLER compiles a second
 * set of the same methods, in which Open fails and the queries return those same empty values.
 */
#include "PdfDocument.h"

#ifdef ARD_HAVE_POPPLER
#include "PdfModule.h"
#include "platform/system/LoadableModule.h"
#endif

#include <QFileInfo>

// Defined here so that the header needs no module types; without Poppler it is empty.
struct TPdfDocument::TData {
#ifdef ARD_HAVE_POPPLER
    std::unique_ptr<PdfModule::TDocument> Doc;
#endif
};

TPdfDocument::TPdfDocument() : FData(std::make_unique<TData>()) {}
// Must stand after TData is complete, because the unique_ptr in the header deletes it here.
TPdfDocument::~TPdfDocument() = default;

#ifdef ARD_HAVE_POPPLER

namespace {
// The PDF module, loaded on first use; never unloaded (its documents' code lives in it).
PdfModule::TOpenFunction OpenFunction() {
    // The lookup runs once per process, and a failed one is remembered too: later opens then fail
    // without another try.
    static const auto Open = reinterpret_cast<PdfModule::TOpenFunction>(
        LoadModuleFunction(ARD_PDF_MODULE_NAME, ARD_PDF_MODULE, PdfModule::OpenFunctionName));
    return Open;
}
}  // namespace

bool PdfDocumentsAvailable() { return OpenFunction() != nullptr; }

bool TPdfDocument::Open(const String& AFileName, String* Error) {
    // The previous document goes first, so a failed Open leaves nothing of it behind.
    Close();
    auto Fail = [&](const QString& Why) {
        if (Error) *Error = Why;
        FData->Doc.reset();
        return false;
    };
    if (!QFileInfo(AFileName).isFile()) return Fail(QStringLiteral("Brak pliku %1.").arg(AFileName));
    const PdfModule::TOpenFunction OpenDocument = OpenFunction();
    if (!OpenDocument) return Fail(QStringLiteral("Przeglądanie dokumentów PDF nie jest dostępne."));
    // A null result with no reason written counts as a damaged file.
    int Result = PdfModule::orNotPdf;
    FData->Doc.reset(OpenDocument(AFileName, &Result));
    if (!FData->Doc) {
        if (Result == PdfModule::orLocked) return Fail(QStringLiteral("Dokument %1 jest chroniony hasłem.").arg(AFileName));
        if (Result == PdfModule::orNoPages) return Fail(QStringLiteral("Dokument %1 nie ma stron.").arg(AFileName));
        return Fail(QStringLiteral("Plik %1 nie jest poprawnym dokumentem PDF.").arg(AFileName));
    }
    // Set only on success, so a failed Open leaves the name empty, as Close left it.
    FFileName = AFileName;
    return true;
}

void TPdfDocument::Close() {
    FData->Doc.reset();
    FFileName.clear();
}

bool TPdfDocument::IsOpen() const { return FData->Doc != nullptr; }

Integer TPdfDocument::PageCount() const { return FData->Doc ? FData->Doc->PageCount() : 0; }

QSizeF TPdfDocument::PageSize(Integer Page) const {
    // PageCount is 0 without a document, so this range check also guards the null Doc below.
    if (Page < 1 || Page > PageCount()) return QSizeF();
    return FData->Doc->PageSize(Page);
}

QImage TPdfDocument::RenderPage(Integer Page, double Dpi) const {
    if (Page < 1 || Page > PageCount() || Dpi <= 0) return QImage();
    return FData->Doc->RenderPage(Page, Dpi);
}

std::vector<TPdfOutlineEntry> TPdfDocument::Outline() const {
    std::vector<TPdfOutlineEntry> Out;
    if (!FData->Doc) return Out;
    for (const PdfModule::TOutlineEntry& E : FData->Doc->Outline()) Out.push_back({E.Title, E.Page, E.Level});
    return Out;
}

Integer TPdfDocument::DestinationPage(const String& Name) const {
    if (!FData->Doc || Name.isEmpty()) return 0;
    const Integer Page = FData->Doc->DestinationPage(Name);
    // A number past the end counts as not found: 41 in a document of 40 pages gives 0.
    return Page >= 1 && Page <= PageCount() ? Page : 0;
}

std::vector<TPdfLink> TPdfDocument::Links(Integer Page) const {
    std::vector<TPdfLink> Out;
    if (Page < 1 || Page > PageCount()) return Out;
    for (const PdfModule::TLink& L : FData->Doc->Links(Page)) Out.push_back({L.Area, L.Page, L.Url});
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
