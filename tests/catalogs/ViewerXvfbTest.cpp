// The document viewer as a real window on a virtual display: the sample documents of Valtec, picked in
// the tree, open at their named destination and at their page; the page number the reader shows and
// the colour band of the rendered page (each page of the samples has its own) are checked.
#include "catalogs/documents/PdfDocument.h"

#include "XvfbSupport.h"
#include "SampleCatalogs.h"


#include <gtest/gtest.h>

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
    if (!PdfDocumentsAvailable()) GTEST_SKIP() << "built without poppler-qt6";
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
    const TXvfbRun Run = RunOnXvfb(QStringLiteral(ARD_VIEWER_DEMO), {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")},
                                   {{QStringLiteral("ARD_SAMPLE_DIR"), Sample}}, [&](const TXvfbSession& S) {
                                       for (const TStep& Step : Steps) {
                                           S.Demo->write("choose " + QByteArray::number(Step.Node) + "\n");
                                           const qsizetype From = S.Output->size();
                                           if (!S.WaitFor("RECT", 10000)) break;
                                           const QByteArray Out = S.Output->mid(From);
                                           const qsizetype T = Out.indexOf("TEXT ");
                                           Texts.push_back(Out.mid(T + 5, Out.indexOf('\n', T) - T - 5));
                                           TXwdImage Shot;
                                           if (!Shot.Read(S.Shot())) break;
                                           Bands.push_back(BandColour(Shot, OutputNumbers(Out, "RECT")));
                                           Shot.SaveIfAsked();
                                       }
                                   });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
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
