/*
 * Holds one version description per kind of catalogue file and finds catalogue files on disk.
 * CreateCatalogVerInfos fills a table that owns the descriptions, and the accessors lend out raw
 * pointers from it. They return null before that call and again after FreeCatalogVerInfos, so no
 * caller may keep a pointer past the release or delete it. FindCatalogFile uses none of this and
 * works at any time.
 */
#include "CatFiles.h"

#include "objects/ObjStream.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

const char* const ProducersIndexFile = "Produc.pro";
const char* const ProducersFile = "Producenci.pro";
const char* const RadiatorsIndexFile = "grzejnik.grz";
const char* const RadiatorsIndexFile2 = "grzejni2.grz";
const char* const RadiatorsFile = "Grzejniki.rad";
const char* const ValvesIndexFile = "Global.dzt";
const char* const ValvesFile = "Armatura.dzt";
const char* const PipesIndexFile = "Rury.rur";
const char* const PipesFile = "Rury.pipe";
const char* const MaterialsLambdaFile = "Materialy_Lambda.mla";
const char* const DocumentationFile = "Dokumentacja.cdoc";

namespace {

// These values index VerInfos, and viCount must stay last because it sizes the array. A new kind
// also needs its Make line, or its accessor returns null.
enum { viProducersIndex, viProducers, viRadiatorsIndex, viRadiators, viValvesIndex, viValves, viPipesIndex, viPipes,
       viMaterialsLambda, viMaterialsR, viDoc, viCount };

std::unique_ptr<TFileVerInfo> VerInfos[viCount];

TFileVerInfo* Get(int I) { return VerInfos[I].get(); }

}  // namespace

TFileVerInfo* ProducersIndexVerInfo() { return Get(viProducersIndex); }
TFileVerInfo* ProducersVerInfo() { return Get(viProducers); }
TFileVerInfo* RadiatorsIndexVerInfo() { return Get(viRadiatorsIndex); }
TFileVerInfo* RadiatorsVerInfo() { return Get(viRadiators); }
TFileVerInfo* ValvesIndexVerInfo() { return Get(viValvesIndex); }
TFileVerInfo* ValvesVerInfo() { return Get(viValves); }
TFileVerInfo* PipesIndexVerInfo() { return Get(viPipesIndex); }
TFileVerInfo* PipesVerInfo() { return Get(viPipes); }
TFileVerInfo* MaterialsLambdaVerInfo() { return Get(viMaterialsLambda); }
TFileVerInfo* MaterialsRVerInfo() { return Get(viMaterialsR); }
TFileVerInfo* DocVerInfo() { return Get(viDoc); }

// A second call replaces every description, so pointers obtained earlier become invalid.
void CreateCatalogVerInfos() {
    auto Make = [](int I, const char* Name1, const char* Name2 = "") {
        VerInfos[I] = std::make_unique<TFileVerInfo>(true, QString::fromLatin1(Name1), QString::fromLatin1(Name2));
    };
    Make(viProducersIndex, "QOTKAPRO3.00");
    Make(viProducers, "QOTKAPRO4.00");
    Make(viRadiatorsIndex, "QOTDKGRZ3.00");
    Make(viRadiators, "QOTDKGRZ4.00");
    Make(viValvesIndex, "QOTKDZTG3.00");
    Make(viValves, "QOTKDZTG4.00");
    Make(viPipesIndex, "QOTDKRUR3.00");
    Make(viPipes, "QOTDKRUR4.00");
    Make(viMaterialsLambda, "ZALCDMLA1.00", "DKMATLAM3.00");
    // The trailing spaces bring both names to twelve characters, the length of all the other names
    // here.
    Make(viMaterialsR, "ZALCDMR1.00 ", "DKMATR3.00  ");
    Make(viDoc, "REZADIVI1.00");
}

void FreeCatalogVerInfos() {
    for (auto& V : VerInfos) V.reset();
}

String FindCatalogFile(const String& Dir, const String& Name) {
    QDir D(Dir);
    const String Exact = D.filePath(Name);
    // An exact match wins over names that differ only in case, and it saves listing the folder.
    if (QFileInfo::exists(Exact)) return Exact;
    const QStringList Entries = D.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const String& Entry : Entries)
        if (Entry.compare(Name, Qt::CaseInsensitive) == 0) return D.filePath(Entry);
    // With no match the caller still gets a path, so a result does not prove that the file exists.
    return Exact;
}
