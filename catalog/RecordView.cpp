/*
 * Registers the stream class; its reading code is in the header.
 */
#include "RecordView.h"

IMPLEMENT_CLASS(TRecordView, TCustomMemoryStream)
