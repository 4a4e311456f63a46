// The frame output of the 8-bit board programs (WUDDLE, VORQS).
//
// An 8-bit game has up to three surfaces, each an 8-bit indexed picture with a
// palette of its own, which the front end lays over each other in order:
// surface 0 opaque, surfaces 1 and 2 with colour 0 transparent. The front end
// calls UpdateFrame once per surface (TargetSurface 0, 1, 2); for each call the
// game object draws the planes of that surface (UpdateDibs with mask
// 1 << TargetSurface: 1 the play field, 2 the extra plane and the sprites, 4
// the alpha plane), whose palettes leave the surface's colours in the game
// object's colour array, and the colour array goes to the front end's colour
// arrays with the surface's transparency.
#pragma once

class CGame;

// Draws surface TargetSurface of `game` into the frame surface the glue set
// (gVideo, gWidth, gHeight) and exports its palette. Returns UpdateDibs'
// result: 0 when a plane had no surface to draw on (the colours are exported
// all the same).
int BraxUpdateFrame8(CGame& game);
