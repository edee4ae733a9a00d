#pragma once
// The interface between the document viewer and the module that reads PDF files through Poppler. The
// module is loaded when the first PDF document opens: Poppler and the libraries it brings take a good
// part of a process start to load, and most sessions open no document. Qt and standard types only.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace PdfModule {
struct TOutlineEntry {
    QString Title;
    int Page = 0;  // 1-based; 0 when the entry leads nowhere in this document
    int Level = 0;
};
struct TLink {
    QRectF Area;  // part of the page, 0..1 from the top left
    int Page = 0;  // 1-based; 0 for an outside address
    QString Url;
};

// One open document; pages are 1-based and checked by the caller.
class TDocument {
public:
    virtual ~TDocument() = default;
    virtual int PageCount() const = 0;
    virtual QSizeF PageSize(int Page) const = 0;
    virtual QImage RenderPage(int Page, double Dpi) const = 0;
    virtual std::vector<TOutlineEntry> Outline() const = 0;
    virtual int DestinationPage(const QString& Name) const = 0;
    virtual std::vector<TLink> Links(int Page) const = 0;
};

enum TOpenResult : int { orOpened = 0, orNotPdf = 1, orLocked = 2, orNoPages = 3 };

// The module's one entry point, by this name: the document, or nullptr with the reason in Result.
using TOpenFunction = TDocument* (*)(const QString& FileName, int* Result);
inline constexpr char OpenFunctionName[] = "ArdPdfOpen";
}  // namespace PdfModule
