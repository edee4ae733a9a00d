#pragma once
// The identity of the product edition: registry keys of the settings stores, the product fields of every
// object-stream file header, the version descriptors of the edition's catalogue files, the message-box
// title numbers and two calculation constants. Set once at start-up, after the object library.
#include "objects/ObjStream.h"
#include "platform/core/Types.h"

// The second product title (set empty).
extern String ProductTitle2;

// The file-version descriptors of the catalogue indexes ("QOTKAPRO3.00", "QOTDKGRZ3.00", "QOTDKRUR3.00",
// "QOTKDZTG3.00") are the catalogue engine's (catalog/CatFiles.h), made when it starts.

// Specific heat of water in J/(kg K), used by the radiator heat output.
extern double WaterCp;
// Whether pressure regulators answer their industrial maximum flow; nothing sets it.
extern bool PRegAltValues;

// Sets the keys and opens the settings stores, the header fields and the titles, then starts the
// catalogue engine (its version descriptors). Starts the object library first; runs once.
void InitializeEdition();
