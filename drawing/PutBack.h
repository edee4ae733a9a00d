#pragma once
// Set while an undone deletion ends the move of the objects it puts back: they come back as they were
// stored, without the shape fixes the end of a user's move makes (a zero-width ellipse made 1 wide).
bool& PuttingBackDeleted();
