#pragma once
// The identity of the product edition: registry keys of the settings stores, the product fields of every
// object-stream file header, the version descriptors of the edition's catalogue files, the message-box
// title numbers and two calculation constants. Set once at start-up, after the object library.
#include "objects/ObjStream.h"
#include "platform/core/Types.h"

// The second product title (set empty).
extern String ProductTitle2;

// The file-version descriptors of the catalogue indexes, in the order they are made.
extern TFileVerInfo* ProducersVerInfo;      // "QOTKAPRO3.00", "Produc.pro"
extern TFileVerInfo* RadiatorsVerInfo;      // "QOTDKGRZ3.00", "grzejnik.grz" and "grzejni2.grz"
extern TFileVerInfo* RadiatorValvesVerInfo; // "QODZTGRZ3.00", read and written by nothing
extern TFileVerInfo* PipesVerInfo;          // "QOTDKRUR3.00", "Rury.rur"
extern TFileVerInfo* ValvesVerInfo;         // "QOTKDZTG3.00", "Global.dzt"

// Specific heat of water in J/(kg K), used by the radiator heat output.
extern double WaterCp;
// Whether pressure regulators answer their industrial maximum flow; nothing sets it.
extern bool PRegAltValues;

// Sets the keys and opens the settings stores, the header fields, the descriptors and the titles.
// Starts the object library first; runs once.
void InitializeEdition();
