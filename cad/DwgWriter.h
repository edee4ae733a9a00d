#pragma once
// A drawing of the DXF document model written as DWG R2000 (AC1015): its layers, linetypes, text styles,
// blocks (external references included) and the entities of model space, paper space and the blocks,
// with the objects every R2000 drawing has (controls, the active viewport, the "Standard" dimension style,
// the dictionaries and the two layouts); its application ids and extended data, dimension styles, views,
// UCSs and the objects of its OBJECTS section (cad/DwgDrawingData.h). Whatever release the model was read
// in, the file is R2000.
#include "cad/DxfDocument.h"

#include <QByteArray>
#include <QStringList>

// The entity kinds the writer covers; a drawing holding any other is refused as a whole.
// Kinds are DXF names; a POLYLINE that is a mesh or a polyface, a DIMENSION other than a rotated or
// aligned one, an INSERT of an array (MINSERT) are given as "POLYLINE (mesh)", "DIMENSION (angular)",
// "INSERT (array)" and the like. Objects the writer does not cover are listed too (by DXF name:
// "IMAGEDEF", "SORTENTSTABLE", ..., and "VPORT (configuration)", "MLINESTYLE (element linetype)").
QStringList DwgUnwritableKinds(const TDxfDocument& Doc);

// The drawing as DWG R2000 bytes. Raises EDxfError (ceDwgNotWritten) naming the kinds of DwgUnwritableKinds
// when there are any, and (ceBadArgument) for values the format cannot hold (a table a reader counts in a
// short past 255 entries, a text over 65,535 bytes, a file over 4 GB).
QByteArray DwgWrite(const TDxfDocument& Doc);
