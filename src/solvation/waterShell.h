// The explicit water shell: copies of a pre-equilibrated cubic box of 216 waters (edge
// 18.6206 Å, centred on the origin) tiled over the solute's bounding box enlarged by the
// shell thickness D. A water is kept when its oxygen lies within D of some solute heavy atom
// and beyond that atom's contact distance (C 1.75, N and O 1.4, other 1.8 Å by the first
// letter of the name, plus 1.4 Å), and inside the contact distance of none. The kept waters
// join the molecule as residues "HOH " of one new chain 'W' (atoms O, H1, H2: types OW, HW,
// HW, charges -0.834, 0.417, 0.417, their three 1-2 pairs), move, and are held by the first
// residue-well segment; the solvated molecule is written to the water-shell file.
#pragma once
#include <string>

#include "records/pathName.h"
#include "records/record.h"

namespace zx {

constexpr float watBoxEdge = 18.6206f;  // Å
constexpr float dShellMIN = 3.3f;       // Å: thinner shells are made this thick
// The atom record of the shell's trace on the run log.
constexpr const char* fmtWatAtom = "(A6,I5,2X,A4,A4,A1,I4,4X,3F8.3,2X,A2,1X,F8.5)";
// The atom record of the water-shell file: the name in columns 13-16 as the completed
// molecule has it, the force-field type in 57-58, the charge in 60-67 and the element symbol
// in 77-78, so that other programs read every atom whole.
constexpr const char* fmtShellAtom = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,2X,A2,1X,F8.5,9X,A2)";

// Builds the shell of thickness solvbox01.dSHELL (at least dShellMIN) around the molecule
// of the tables, from the box file filedat01.fileWATBOX0 (unit kanal04.kanalWatBox), and
// writes filedat09.watShellPDBFile on kanal05.kanalSolvPDB and its trace on the run log.
// Afterwards the tables, the 1-2 lists, the moving-atom set and the residue-well segments
// (one segment over the waters, any earlier ones dropped) include the waters; the chain is
// added, and the segment is (nres0 + 1, nres0), also when no water is kept. Stops the run,
// naming the capacity, when the box file does not hold 648 atoms, the tiled atoms reach
// nAtomWatMAX, the heavy-atom list reaches natMOLandWatnoHMAX, the solute is too wide for
// the search grid, or the waters would not fit the atoms, residues, chains, moving set or
// 1-2 list. Set up first: the molecule tables and their 1-2 lists (the first topology pass),
// the moving-atom set, and the counter-ions when they are wanted.
void solvateMoL01();

// The steps, for the tests (each writes its part of the trace):
// the box template of `file` into solvate01box (648 atoms, else the run stops);
void readWaterBox(const PathName& file);
// the copies laid over [low, high] (1-based 3-vectors, Å), nBox[1..3] per axis, into
// solvate01; in the last copy along any axis a water whose oxygen lies beyond high is left
// out;
void tileWaterBox(const float* low, const float* high, const int* nBox);
// the waters that tiling holds (those at most nWaterMolMAX - 1 fit), or with `keep` those
// whose oxygen (a 1-based 3-vector) keep(xo, D) accepts;
int tiledWaterCount(const float* low, const float* high, const int* nBox,
                    bool (*keep)(const float*, float) = nullptr, float D = 0.0f);
// the stop of a tiling of nWat waters that passes nWaterMolMAX: the count, the capacity,
// then `advice` (text that follows the capacity: what would fit);
[[noreturn]] void tiledWaterStop(int nWat, const std::string& advice = "");
// the heavy-atom list of solvate02 from the molecule tables and the tiled waters;
void listHeavyAtoms();
// waterMolTag of every tiled water for the shell thickness D; returns the waters kept.
int tagShellWaters(float D);

}  // namespace zx
