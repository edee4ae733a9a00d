// Text as glyph outlines, so that it is drawn as filled polygons and recoloured as they are.
#include "cad/CadGeometry.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <mutex>

namespace {

// The faces of the usual TrueType fonts; the stroke fonts (.shx) and anything else take the sans face.
QString FaceOf(const QString& Font)
{
    const QString F = Font.toLower();
    if (F.startsWith(QLatin1String("times"))) return QStringLiteral("Liberation Serif");
    if (F.startsWith(QLatin1String("cour")) || F.startsWith(QLatin1String("monotxt")))
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

struct TGlyph {
    std::vector<std::vector<TCadPoint>> Rings;   // cap height 1, y up
    double Advance = 0;
};

struct TFace {
    QRawFont Raw;
    double Cap = 1;
    QHash<char32_t, TGlyph> Glyphs;
};

std::mutex FacesLock;
QHash<QString, TFace*>& Faces()
{
    static QHash<QString, TFace*> F;
    return F;
}

// The faces go with the application (fonts outliving it cannot be freed safely).
void FreeFaces()
{
    std::lock_guard Guard(FacesLock);
    qDeleteAll(Faces());
    Faces().clear();
}

// Size the glyphs are taken at: fine enough for their curves at any drawing scale.
constexpr double EmPixels = 256.0;

TFace& Face(const QString& Name)
{
    if (Faces().isEmpty()) qAddPostRoutine(FreeFaces);
    TFace*& F = Faces()[Name];
    if (!F) {
        F = new TFace;
        QFont Font(Name);
        Font.setPixelSize(int(EmPixels));
        F->Raw = QRawFont::fromFont(Font);
        F->Cap = F->Raw.isValid() && F->Raw.capHeight() > 0 ? F->Raw.capHeight() : EmPixels * 0.716;
    }
    return *F;
}

const TGlyph& Glyph(TFace& F, char32_t C)
{
    auto It = F.Glyphs.find(C);
    if (It != F.Glyphs.end()) return *It;
    TGlyph G;
    if (F.Raw.isValid()) {
        const QString Text = QString::fromUcs4(&C, 1);
        const QList<quint32> Indexes = F.Raw.glyphIndexesForString(Text);
        if (!Indexes.isEmpty()) {
            const QList<QPointF> Advances = F.Raw.advancesForGlyphIndexes(Indexes);
            G.Advance = Advances.isEmpty() ? 0 : Advances[0].x() / F.Cap;
            const QPainterPath Path = F.Raw.pathForGlyph(Indexes[0]);
            for (const QPolygonF& Poly : Path.toSubpathPolygons()) {
                std::vector<TCadPoint> Ring;
                Ring.reserve(size_t(Poly.size()));
                for (const QPointF& P : Poly) Ring.push_back({P.x() / F.Cap, -P.y() / F.Cap});
                if (Ring.size() >= 2 && Ring.front().X == Ring.back().X && Ring.front().Y == Ring.back().Y)
                    Ring.pop_back();
                if (Ring.size() >= 3) G.Rings.push_back(std::move(Ring));
            }
        }
    }
    return *F.Glyphs.insert(C, std::move(G));
}

} // namespace

TCadGlyphs CadTextOutline(const QString& Text, const QString& Font)
{
    TCadGlyphs Out;
    std::lock_guard Guard(FacesLock);
    TFace& F = Face(FaceOf(Font));
    for (char32_t C : Text.toUcs4()) {
        const TGlyph& G = Glyph(F, C);
        for (const auto& Ring : G.Rings) {
            std::vector<TCadPoint> Moved(Ring);
            for (TCadPoint& P : Moved) P.X += Out.Advance;
            Out.Rings.push_back(std::move(Moved));
        }
        Out.Advance += G.Advance;
    }
    return Out;
}
