// Records of the disulfide detection: distance limit, partner names, switch, and the bonds
// found with their candidates.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nCYSresMAX = 50;  // bridged residues (at most 49 accepted) and candidate atoms
constexpr int nSSbondMAX = 25;  // stored S-S bonds

struct Ssbond01 {
  float ssBondDist2MX;  // Å²
  float ssBondDist0[nCYSresMAX + 1];  // Å, distance of each bond found
  int nSSbonds;
  int nCYSres;  // residues named ssResName
  int nSSatom;  // candidate atoms
  int ssBondList[nSSbondMAX + 1][2 + 1];  // the two atoms of each bond
  int ssAtUsedFlag[nCYSresMAX + 1];       // 1 once the candidate is paired
  int cysResList[nCYSresMAX + 1];         // residues named ssResName, in residue order
  int ssAtomList[nCYSresMAX + 1];         // candidate atoms, in residue order
};
ZX_RECORD(Ssbond01, ssbond01);

struct Ssbond02 {
  Text<4> ssResName, ssAtName;
};
ZX_RECORD(Ssbond02, ssbond02);

struct Ssbond03 {
  int optSSbonds;
};
ZX_RECORD(Ssbond03, ssbond03);

}  // namespace zx
