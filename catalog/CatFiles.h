#pragma once
// The catalogue files of the system: their names (with the case the program uses) and the version
// names each accepts, and the look-up of a file name in a catalogue folder whatever the case of the
// name on disk (folders copied from Windows keep any case).
#include "platform/core/Types.h"

class TFileVerInfo;

// File names in the catalogue folder.
extern const char* const ProducersIndexFile;     // "Produc.pro", layout B
extern const char* const ProducersFile;          // "Producenci.pro", layout A
extern const char* const RadiatorsIndexFile;     // "grzejnik.grz", layout B
extern const char* const RadiatorsIndexFile2;    // "grzejni2.grz", layout B
extern const char* const RadiatorsFile;          // "Grzejniki.rad", layout A
extern const char* const ValvesIndexFile;        // "Global.dzt", layout B
extern const char* const ValvesFile;             // "Armatura.dzt", layout A
extern const char* const PipesIndexFile;         // "Rury.rur", layout B
extern const char* const PipesFile;              // "Rury.pipe", layout A
extern const char* const MaterialsLambdaFile;    // "Materialy_Lambda.mla", layout A
extern const char* const DocumentationFile;      // "Dokumentacja.cdoc" (documentation folder), layout A

// Version descriptions, created by InitializeCatalog(). The first name of each is the one written.
TFileVerInfo* ProducersIndexVerInfo();   // "QOTKAPRO3.00"
TFileVerInfo* ProducersVerInfo();        // "QOTKAPRO4.00"
TFileVerInfo* RadiatorsIndexVerInfo();   // "QOTDKGRZ3.00"
TFileVerInfo* RadiatorsVerInfo();        // "QOTDKGRZ4.00"
TFileVerInfo* ValvesIndexVerInfo();      // "QOTKDZTG3.00"
TFileVerInfo* ValvesVerInfo();           // "QOTKDZTG4.00"
TFileVerInfo* PipesIndexVerInfo();       // "QOTDKRUR3.00"
TFileVerInfo* PipesVerInfo();            // "QOTDKRUR4.00"
TFileVerInfo* MaterialsLambdaVerInfo();  // "ZALCDMLA1.00", "DKMATLAM3.00"
TFileVerInfo* MaterialsRVerInfo();       // "ZALCDMR1.00 ", "DKMATR3.00  "
// The documentation indexes (".cdoc"): "REZADIVI1.00".
TFileVerInfo* DocVerInfo();

// Dir joined with Name; when no file of exactly that name exists, the first file of Dir whose name equals
// Name ignoring case. Dir may end with a separator or not.
String FindCatalogFile(const String& Dir, const String& Name);

void CreateCatalogVerInfos();
void FreeCatalogVerInfos();
