/*
 * Writes the surface-dot file. writeDotSASXYZ can first rebuild the standard surface, with
 * radiiForSurface supplying element radii when every atom radius is zero. It then writes each dot
 * with its owner atom, area and potential, and after that each atom with its surface area.
 * dotRecordLayout picks the format for both kinds of record from the widths of their two numbers.
 */
#include "solvation/writeDotSAS.h"

#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/surfSAS.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

namespace {

// Element radii, when no model has set a radius: a surface of bare probe spheres on the
// atom centres would describe no molecule.
void radiiForSurface() {
  Pdbinfo3a& a = pdbinfo3a;
  // Any nonzero radius means a model has set radii, so the table is left as it is; only an
  // all-zero table is replaced.
  for (int i = 1; i <= a.natom; ++i)
    if (a.atomRad[i] != 0.0f) return;
  getAtomRadSAS03(a.natom, pdbinfo2.atomName, a.atomRad);
  writeLog("writeDotSASXYZ: no surface radii set: element radii used");
}

}  // namespace

const char* dotRecordLayout(int dot, int owner) {
  // By dot width (up to 5, 6, 7 digits) and owner width (up to 4, 5 digits).
  static const char* const layouts[3][2] = {
      {"(A5,1X,I5,2X,A4,A4,1X,I4,4X,3F8.3,2X,1X,2F8.3)", "(A5,1X,I5,2X,A4,A4,I5,4X,3F8.3,2X,1X,2F8.3)"},
      {"(A5,I6,2X,A4,A4,1X,I4,4X,3F8.3,2X,1X,2F8.3)", "(A5,I6,2X,A4,A4,I5,4X,3F8.3,2X,1X,2F8.3)"},
      {"(A4,I7,2X,A4,A4,1X,I4,4X,3F8.3,2X,1X,2F8.3)", "(A4,I7,2X,A4,A4,I5,4X,3F8.3,2X,1X,2F8.3)"}};
  // Row 0 fits dots up to 99999 as I5 after a blank, row 1 up to 999999 as I6 taking that blank,
  // and row 2 anything larger as I7, with the record tag squeezed into four columns. For example,
  // dot 123456 with owner 10000 takes row 1, column 1: I6, then I5 for the owner in the blank
  // before it.
  const int dotWidth = dot > 999999 ? 2 : dot > 99999 ? 1 : 0;
  return layouts[dotWidth][owner > 9999 ? 1 : 0];
}

void writeDotSASXYZ(int rebuild) {
  Sasdat00& p = sasdat00;
  p.dotden = 4.0f;
  p.dprobe[1] = p.dprobeSAS;
  if (rebuild > 0) {
    radiiForSurface();
    surf_SAS04(pdbinfo4.atomXYZ, pdbinfo3a.atomRad, pdbinfo3a.natom, p.dprobe[1], p.dotden,
               standardSurface());
  }
  const int u = kanal05.kanalSolvPDB;
  openUnit(u, sasdat07.dotSASXYZFile.view(), "unknown");
  writeFmt(u, "(a23,a19,f5.3,a14,f5.3)", "#SolvAccessibleSurface:", "    dotden per A^2=",
           p.dotden, "   dprobe(A)=", p.dprobe[1]);
  writeFmt(u, "(a30,a55)", "         id            iat     ",
           "   dotXYZ                dotArea     ELcPot(kcal/mol) ");
  const Sasdat02& s = sasdat02;
  const Pdbinfo2& names = pdbinfo2;
  // s.iAS[d] is the owner atom of dot d; it indexes the atom name as well as being written.
  for (int d = 1; d <= s.ndot; ++d) {
    const int i = s.iAS[d];
    const float* x = at3(sasdat01.dotXYZ, d);
    writeFmt(u, dotRecordLayout(d, i), "ATOM ", d, "DOT ", names.atomName[i], i, x[1], x[2],
             x[3], sasdat01.dotArea[d], sasdat06.ELcPot[d]);
  }
  writeFmt(u, "(a4)", "TER ");
  writeFmt(u, "(a4)", "END ");
  writeFmt(u, "(a38)", "#SolvAccessibleSurface Area per atoms:");
  writeFmt(u, "(a65)", "#PDB:                                             atSurfAr(A^2)");
  // The atom records reuse the dot layouts, with the atom number in the dot's place and the
  // residue number in the owner's.
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    const float* x = at3(pdbinfo4.atomXYZ, i);
    writeFmt(u, dotRecordLayout(i, pdbinfo3a.resNumb[i]), "ATOM ", i, names.atomName[i],
             names.resName[i], pdbinfo3a.resNumb[i], x[1], x[2], x[3], s.atSurfAr[i]);
  }
  writeFmt(u, "(a4)", "TER ");
  writeFmt(u, "(a4)", "END ");
  closeUnit(u);
}

}  // namespace zx
