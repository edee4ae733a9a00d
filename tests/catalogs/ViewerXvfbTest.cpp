// The document viewer as a real window on a virtual display: the sample documents of Valtec, picked in
// the tree, open at their named destination and at their page; the page number the reader shows and
// the colour band of the rendered page (each page of the samples has its own) are checked; a link inside a
// document is followed only to what a document entry may open.
#include "TestSkips.h"
#include "catalogs/documents/PdfDocument.h"

#include "XvfbSupport.h"
#include "XvfbWaits.h"
#include "SampleCatalogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

// The band of the sample pages: 82 to 142 points from the top of an A4 page, in the page's colour.
QRgb BandColour(const TXwdImage& Shot, const QList<int>& Rect) {
    const int Width = Rect[2] - Rect[0];
    return Shot.Pixel((Rect[0] + Rect[2]) / 2, Rect[1] + 112 * Width / 595);
}

bool Near(QRgb A, QRgb B) {
    return std::abs(qRed(A) - qRed(B)) <= 12 && std::abs(qGreen(A) - qGreen(B)) <= 12 && std::abs(qBlue(A) - qBlue(B)) <= 12;
}

}  // namespace

TEST(ViewerXvfb, PickedDocumentsOpenAtTheirDestinationAndPage) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    QTemporaryDir Dir;
    const QString Sample = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Sample.isEmpty());
    struct TStep {
        int Node;
        QByteArray Text;  // the reader's page strip
        QRgb Band;        // 0.85/0.10/0.10 red, 0.10/0.60/0.15 green, 0.95/0.70/0.05 yellow
    };
    const TStep Steps[] = {
        {1, "Strona 2 z 2", qRgb(26, 153, 38)},    // "Kontakt": the destination "kontakt" is page 2
        {3, "Strona 12 z 40", qRgb(242, 179, 13)}, // "Dobór grzejników": pages 12-30 open at 12
        {4, "Strona 25 z 40", qRgb(217, 26, 26)},  // "Nastawy zaworów": the destination "nastawy"
        {0, "Strona 1 z 2", qRgb(217, 26, 26)},    // "O firmie": the first page
    };
    std::vector<QByteArray> Texts;
    std::vector<QRgb> Bands;
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::ViewerDemo), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
                                   {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}}, [&](const TXvfbSession& S) {
                                       for (const TStep& Step : Steps) {
                                           S.Demo->write("choose " + QByteArray::number(Step.Node) + "\n");
                                           const qsizetype From = S.Output->size();
                                           if (!S.WaitFor("RECT", 10000)) break;
                                           // The whole line.
                                           if (!S.Output->mid(S.Output->indexOf("RECT", From)).contains('\n') && !S.WaitFor("\n", 10000))
                                               break;
                                           const QByteArray Out = S.Output->mid(From);
                                           const qsizetype T = Out.indexOf("TEXT ");
                                           Texts.push_back(Out.mid(T + 5, Out.indexOf('\n', T) - T - 5));
                                           const QList<int> Rect = OutputNumbers(Out, "RECT");
                                           if (Rect.size() != 4) break;
                                           // The page is on the display some time after the demo has reported it
                                           // (on a loaded machine, seconds after): the shot once its band shows the
                                           // page's colour, the last one when it never does.
                                           TXwdImage Shot;
                                           if (!Shot.Read(ShotWhen(S, [&](const TXwdImage& I) { return Near(BandColour(I, Rect), Step.Band); })))
                                               break;
                                           Bands.push_back(BandColour(Shot, Rect));
                                           Shot.SaveIfAsked();
                                       }
                                   });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Texts.size(), std::size(Steps)) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_EQ(Bands.size(), std::size(Steps));
    for (size_t I = 0; I < std::size(Steps); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Texts[I], Steps[I].Text);
        EXPECT_TRUE(Near(Bands[I], Steps[I].Band)) << std::hex << Bands[I];
    }
}

namespace {

// A one-page PDF whose links (URI actions) cover bands of the page, from the top: each area is
// (left, bottom, right, top) in points of an A4 page.
QByteArray LinkedPdf(const QList<QPair<QRectF, QByteArray>>& Links) {
    QList<QByteArray> Objects;
    Objects << "<< /Type /Catalog /Pages 2 0 R >>" << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    QByteArray Annots;
    for (int I = 0; I < Links.size(); ++I) Annots += QByteArray::number(4 + I) + " 0 R ";
    Objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Annots [" + Annots + "] >>";
    for (const auto& [Area, Uri] : Links)
        Objects << "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + QByteArray::number(Area.left()) + ' ' +
                       QByteArray::number(Area.top()) + ' ' + QByteArray::number(Area.right()) + ' ' +
                       QByteArray::number(Area.bottom()) + "] /A << /S /URI /URI (" + Uri + ") >> >>";
    QByteArray Pdf = "%PDF-1.4\n";
    QList<qsizetype> At;
    for (int I = 0; I < Objects.size(); ++I) {
        At << Pdf.size();
        Pdf += QByteArray::number(I + 1) + " 0 obj\n" + Objects[I] + "\nendobj\n";
    }
    const qsizetype Xref = Pdf.size();
    Pdf += "xref\n0 " + QByteArray::number(Objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype Offset : At) Pdf += QByteArray::number(Offset).rightJustified(10, '0') + " 00000 n \n";
    Pdf += "trailer\n<< /Size " + QByteArray::number(Objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(Xref) + "\n%%EOF\n";
    return Pdf;
}

}  // namespace

// A click on a link inside a document: web addresses and documents of the documentation folder go to the
// desktop, a program never (the refusal is said in a box).
TEST(ViewerXvfb, ALinkInsideADocumentOpensOnlyWhatTheDocumentEntriesMay) {
    if (!PdfDocumentsAvailable()) SKIP_MISSING() << "built without poppler-qt6";
    QTemporaryDir Dir;
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Documentation")));
    const QString Inside = Dir.path() + QStringLiteral("/Documentation/opis.txt");
    {
        QFile F(Inside);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("Opis\n");
    }
    const QString InsideUrl = QUrl::fromLocalFile(QFileInfo(Inside).canonicalFilePath()).toString();
    struct TCase {
        QRectF Area;        // points, from the bottom of the page
        QByteArray Uri;
        QByteArray Expected;  // what the demo prints for the click
    } const Cases[] = {
        {QRectF(QPointF(50, 760), QPointF(300, 820)), "https://example.com/katalog", "SHELL https://example.com/katalog"},
        {QRectF(QPointF(50, 680), QPointF(300, 740)), "file:///bin/sh", "BOX Dokument file:///bin/sh nie zostanie otwarty"},
        {QRectF(QPointF(50, 600), QPointF(300, 660)), InsideUrl.toUtf8(), "SHELL " + InsideUrl.toUtf8()},
    };
    QList<QPair<QRectF, QByteArray>> Links;
    for (const TCase& C : Cases) Links << qMakePair(C.Area, C.Uri);
    const QString Pdf = Dir.path() + QStringLiteral("/linki.pdf");
    {
        QFile F(Pdf);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(LinkedPdf(Links));
    }
    std::vector<bool> Seen;
    QByteArray After;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::ViewerDemo), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
        {{QStringLiteral("ARD_SAMPLE_DIR"), Dir.path()}, {QStringLiteral("ARD_VIEWER_PDF"), Pdf}},
        [&](const TXvfbSession& S) {
            const QList<int> Page = OutputNumbers(*S.Output, "RECT");
            if (Page.size() != 4) return;
            const double W = Page[2] - Page[0];
            const double H = W * 842 / 595;
            for (const TCase& C : Cases) {
                const QPointF Mid = C.Area.center();
                const QString X = QString::number(int(Page[0] + Mid.x() / 595 * W));
                const QString Y = QString::number(int(Page[1] + (842 - Mid.y()) / 842 * H));
                if (!S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), X, Y,
                                                        QStringLiteral("click"), QStringLiteral("1")}))
                    return;
                Seen.push_back(S.WaitFor(C.Expected, 10000));
                if (!Seen.back()) return;
            }
            After = *S.Output;
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Seen, std::vector<bool>(std::size(Cases), true)) << Run.Output.toStdString() << Run.Errors.toStdString();
    EXPECT_FALSE(After.contains("SHELL file:///bin/sh")) << After.toStdString();
}
