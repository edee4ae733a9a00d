#include "server/Edition.h"

#include "objects/ObjectsInit.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/core/Modules.h"

String ProductTitle2;
TFileVerInfo* ProducersVerInfo = nullptr;
TFileVerInfo* RadiatorsVerInfo = nullptr;
TFileVerInfo* RadiatorValvesVerInfo = nullptr;
TFileVerInfo* PipesVerInfo = nullptr;
TFileVerInfo* ValvesVerInfo = nullptr;
double WaterCp = 4186.0;
bool PRegAltValues = false;

namespace {
void FreeDescriptors() {
    for (TFileVerInfo** P : {&ProducersVerInfo, &RadiatorsVerInfo, &RadiatorValvesVerInfo, &PipesVerInfo, &ValvesVerInfo}) {
        delete *P;
        *P = nullptr;
    }
}
}  // namespace

void InitializeEdition() {
    StartModule(
        "server.edition",
        [] {
            InitializeObjects();
            EditionKey = QStringLiteral("DO16_32_1_0_Ardol");
            ProductKey = QStringLiteral("DO16_32_1_0");
            CreateSettingsStores();
            ProductTitle = QStringLiteral("Ardol C.O.");
            ProductTitle2.clear();
            FileFormatVersion = 1;
            FileHeaderText1 = QStringLiteral("DO16_32_1_0    ");
            FileHeaderText2 = QStringLiteral("POLISH         ");
            FileHeaderText3 = QStringLiteral("POLISH         ");
            FileHeaderText4 = QStringLiteral("Ardol          ");
            FileHeaderText5 = QStringLiteral(">=95           ");
            FreeDescriptors();
            ProducersVerInfo = new TFileVerInfo(true, QStringLiteral("QOTKAPRO3.00"));
            RadiatorsVerInfo = new TFileVerInfo(true, QStringLiteral("QOTDKGRZ3.00"));
            RadiatorValvesVerInfo = new TFileVerInfo(true, QStringLiteral("QODZTGRZ3.00"));
            PipesVerInfo = new TFileVerInfo(true, QStringLiteral("QOTDKRUR3.00"));
            ValvesVerInfo = new TFileVerInfo(true, QStringLiteral("QOTKDZTG3.00"));
            DefaultTitleId = 500;
            ErrorTitleId = 501;
            HelpTitleId = 502;
            ConfirmTitleId = 503;
            WarningTitleId = 504;
            VersionTitleId = 505;
            WaterCp = 4186.0;
            PRegAltValues = false;
        },
        [] {
            FreeDescriptors();
            FreeSettingsStores();
        });
}
