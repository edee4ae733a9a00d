#pragma once
// Geometric tests and distances in world units for hit-testing and selection. A rectangle is Left, Top,
// Right, Bottom with Left <= Right and Top <= Bottom; a box is given by two corners in any order.
#include "platform/core/Types.h"
#include "platform/graphics/GdiTypes.h"

bool BoxOverlapsRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Left, Integer Top, Integer Right, Integer Bottom);
// The overlap test; while OutlineOnlySelection is set also False when the rectangle lies strictly
// inside the box (a rubber band drawn inside an object's box does not catch it).
bool BoxTouchesRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Left, Integer Top, Integer Right, Integer Bottom);
bool PointInRect(Integer X, Integer Y, Integer Left, Integer Top, Integer Right, Integer Bottom);
bool PointInBox(Integer X, Integer Y, Integer X0, Integer Y0, Integer W, Integer H);
bool PointStrictlyInBox(Integer X, Integer Y, Integer X0, Integer Y0, Integer W, Integer H);
Integer PointDistance(Integer X1, Integer Y1, Integer X2, Integer Y2);
Integer DistanceToSegment(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
void ProjectOntoLine(Integer& PX, Integer& PY, Integer X1, Integer Y1, Integer X2, Integer Y2);
void NearestPointOnRect(Integer& PX, Integer& PY, Integer X1, Integer Y1, Integer X2, Integer Y2);
Integer DistanceToRectOutline(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
Integer DistanceToInsetRectOutline(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
Integer DistanceToRect(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
bool LineIntersection(Integer X1, Integer Y1, Integer DX1, Integer DY1, Integer X2, Integer Y2, Integer DX2, Integer DY2,
                      double& PX, double& PY);
bool SegmentCrossesRect(Integer X, Integer Y, Integer DX, Integer DY, const TRect& Rect);
