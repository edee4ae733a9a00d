/*
 * Registers one module whose start step fills global identity values, most of them declared by
 * other modules, and whose finish step frees the settings stores. The object library starts before
 * the assignments and the catalogue engine after them.
 */
#include "server/Edition.h"

#include "catalog/CatalogInit.h"
#include "objects/ObjectsInit.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/core/Modules.h"

String ProductTitle2;
double WaterCp = 4186.0;
bool PRegAltValues = false;

void InitializeEdition() {
    StartModule(
        "server.edition",
        [] {
            InitializeObjects();
            EditionKey = QStringLiteral("DO16_32_1_0_Ardol");
            ProductKey = QStringLiteral("DO16_32_1_0");
            // Both keys must be set before this call, because they identify the stores.
            CreateSettingsStores();
            ProductTitle = QStringLiteral("Ardol C.O.");
            ProductTitle2.clear();
            FileFormatVersion = 1;
            // The five header texts are blank-padded to 15 characters: "POLISH" takes nine blanks,
            // ">=95" eleven.
            FileHeaderText1 = QStringLiteral("DO16_32_1_0    ");
            FileHeaderText2 = QStringLiteral("POLISH         ");
            FileHeaderText3 = QStringLiteral("POLISH         ");
            FileHeaderText4 = QStringLiteral("Ardol          ");
            FileHeaderText5 = QStringLiteral(">=95           ");
            DefaultTitleId = 500;
            ErrorTitleId = 501;
            HelpTitleId = 502;
            ConfirmTitleId = 503;
            WarningTitleId = 504;
            VersionTitleId = 505;
            // Overwrites whatever was assigned before start-up.
            WaterCp = 4186.0;
            PRegAltValues = false;
            InitializeCatalog();
        },
        [] { FreeSettingsStores(); });
}
