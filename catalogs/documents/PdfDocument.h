#pragma once
// A PDF document as the document viewer reads it: pages rendered to images, the outline with the page of
// each entry, and named destinations. Read through Poppler's Qt binding in a module loaded on first use
// when the build has it (PdfDocumentsAvailable() loads it); without it every document fails to open.
#include "platform/core/Types.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

struct TPdfOutlineEntry {
    String Title;
    // 1-based; 0 when the entry leads nowhere in this document.
    Integer Page = 0;
    Integer Level = 0;
};

// A link area of a page: to a page of the document or to an outside address.
struct TPdfLink {
    // Part of the page, 0..1 from the top left.
    QRectF Area;
    // 1-based; 0 for an outside address or a link that leads nowhere here.
    Integer Page = 0;
    String Url;
};

class TPdfDocument {
public:
    TPdfDocument();
    ~TPdfDocument();
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;

    // False (with the reason in Error) for a missing, damaged or locked file; the document is then empty.
    bool Open(const String& FileName, String* Error = nullptr);
    void Close();
    bool IsOpen() const;
    const String& FileName() const { return FFileName; }

    Integer PageCount() const;
    // Size in points (1/72 inch); empty outside 1..PageCount.
    QSizeF PageSize(Integer Page) const;
    // The page at Dpi, white paper; a null image outside 1..PageCount.
    QImage RenderPage(Integer Page, double Dpi) const;
    // The outline, depth first (Level 0 at the top).
    std::vector<TPdfOutlineEntry> Outline() const;
    // The page of a named destination; 0 when the document has no such name.
    Integer DestinationPage(const String& Name) const;
    // The links of a page (none outside 1..PageCount).
    std::vector<TPdfLink> Links(Integer Page) const;

private:
    struct TData;
    std::unique_ptr<TData> FData;
    String FFileName;
};

bool PdfDocumentsAvailable();
