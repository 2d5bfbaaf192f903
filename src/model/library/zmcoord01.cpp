// Z-matrix to Cartesian coordinates.
#include "model/library/zmcoord01.h"

#include <cmath>

#include "math/vector3.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

constexpr int nFrame = 3;            // frame atoms 0, -1, -2 before atom 1
const float degToRad = 0.017453296f;
const float linearTol = 0.00001f;    // degrees: an angle this close to 180 is taken as linear

const char* const fmtInRow = "(3a4,4i6,3f8.3,1x,f9.4)";
const char* const fmtAtom = "(A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3)";
const char* const fmtConn = "(i6,2x,4i5)";

bool isLinear(float angle) { return std::fabs(angle - 180.0f) <= linearTol; }
float cosDeg(float a) { return float(std::cos(double(a * degToRad))); }
float sinDeg(float a) { return float(std::sin(double(a * degToRad))); }

// Placement work arrays, slot s = atom + nFrame.
struct Frame {
  float pos[natzmcMAX + 1][4];
  float dir[natzmcMAX + 1][4];  // unit vector of the bond into the atom
  float angle[natzmcMAX + 1];   // the atom's z-matrix angle, degrees
  int bondRef[natzmcMAX + 1];   // slot of the bond reference
};

void set3(float* v, float x, float y, float z) {
  v[1] = x;
  v[2] = y;
  v[3] = z;
}

}  // namespace

void zmcoord01(int nat, const ZmNames* zmNames, const ZmNumbers* zmNumbers, const ZmGeometry* zmGeometry,
               float* xyz, Conn5* conn, Text<4>* names) {
  writeLog("In zmatcoor: start");
  if (nat > natzmcMAX - nFrame) {
    writeLog("ERROR:zmatcoor !! natzmcMAX < NAT: ", natzmcMAX, nat);
    stopFatal();
  }
  writeLog("In Zmatrix: ");
  for (int i = 1; i <= nat; ++i)
    writeFmt(kanal00.kanalRunOut, fmtInRow, zmNames[i][1], zmNames[i][2], zmNames[i][3], zmNumbers[i][1],
             zmNumbers[i][2], zmNumbers[i][3], zmNumbers[i][4], zmGeometry[i][1], zmGeometry[i][2],
             zmGeometry[i][3]);

  static Frame f;  // 24 kB: kept off the stack
  // Start frame: atom 1 at the origin, the bond into it along +z, the bond before that along +x.
  const int s0 = nFrame;  // slot of frame atom 0, the bond reference of atom 1
  set3(f.pos[s0 + 1], 0, 0, 0);
  set3(f.dir[s0 + 1], 0, 0, 1);
  set3(f.pos[s0], 0, 0, -1);
  set3(f.dir[s0], 1, 0, 0);
  set3(f.pos[s0 - 1], -1, 0, -1);
  set3(f.dir[s0 - 1], 0, 1, 0);
  set3(f.pos[s0 - 2], -1, -1, -1);
  set3(f.dir[s0 - 2], 0, 0, 1);
  for (int s = s0 - 2; s <= s0 + 1; ++s) f.angle[s] = 90.0f;
  f.bondRef[s0 + 1] = s0;
  f.bondRef[s0] = s0 - 1;
  f.bondRef[s0 - 1] = s0 - 2;
  f.bondRef[s0 - 2] = s0 - 2;

  for (int d = 2; d <= nat; ++d) {
    const int c = zmNumbers[d][2];
    if (c < 1 - nFrame || c >= d) {
      writeLog("ERROR:zmatcoor !! bond reference out of range: atom, reference:", d, c);
      writeErrorRecord("zmatcoor: bond reference out of range");
      stopFatal();
    }
    const int sd = d + nFrame, sc = c + nFrame;
    const float R = zmGeometry[d][1];
    float theta = zmGeometry[d][2], phi = zmGeometry[d][3];
    if (d == 2) {
      theta = 90.0f;
      phi = 180.0f;
    } else if (d == 3) {
      phi = 270.0f;
    }
    f.angle[sd] = theta;
    f.bondRef[sd] = sc;
    float V[4];
    if (!isLinear(theta)) {
      int sc1 = sc;  // frame atom C': the first one back along the chain with a non-linear angle
      while (isLinear(f.angle[sc1]) && f.bondRef[sc1] != sc1) sc1 = f.bondRef[sc1];
      const float* u = f.dir[sc1];
      const float* w = f.dir[f.bondRef[sc1]];
      const float ca = cosDeg(f.angle[sc1]), sa = sinDeg(f.angle[sc1]);
      const float ct = cosDeg(theta), st = sinDeg(theta), cp = cosDeg(phi), sp = sinDeg(phi);
      float wxu[4];
      vectorp(w, u, wxu);
      for (int k = 1; k <= 3; ++k) {
        const float inPlane = (-ca * u[k] - w[k]) / sa;
        const float normal = wxu[k] / sa;
        V[k] = -R * ct * u[k] + R * st * cp * inPlane + R * st * sp * normal;
      }
    } else {
      for (int k = 1; k <= 3; ++k) V[k] = R * f.dir[sc][k];
    }
    // The direction is V/|V| rather than V/R (equal in exact arithmetic): dividing by R lets
    // the rounding error of the norm grow along the chain, since every frame multiplies the norm
    // errors of its two vectors. A zero-length bond keeps the direction of the bond before it.
    const float vLen = std::sqrt(V[1] * V[1] + V[2] * V[2] + V[3] * V[3]);
    for (int k = 1; k <= 3; ++k) {
      f.pos[sd][k] = f.pos[sc][k] + V[k];
      f.dir[sd][k] = vLen > 0.0f ? V[k] / vLen : f.dir[sc][k];
    }
  }

  for (int i = 1; i <= nat; ++i)
    for (int k = 1; k <= 3; ++k) at3(xyz, i)[k] = i == 1 ? 0.0f : f.pos[i + nFrame][k];

  for (int i = 1; i <= nat; ++i)
    for (int k = 1; k <= 5; ++k) conn[i][k] = 0;
  auto addPartner = [&](int a, int b) {
    for (int k = 2; k <= 5; ++k)
      if (conn[a][k] == 0) {
        conn[a][k] = b;
        return;
      }
  };
  for (int d = 2; d <= nat; ++d) {
    const int c = zmNumbers[d][2];
    if (c < 1) continue;
    conn[c][1] = c;
    conn[d][1] = d;
    addPartner(c, d);
    addPartner(d, c);
  }
  for (int i = 1; i <= nat; ++i) names[i] = zmNames[i][1];

  writeLog("ZMatcoorRes:");
  writeFmt(kanal00.kanalRunOut, "(a20)", "nat  x   y   z  ");
  for (int i = 1; i <= nat; ++i)
    writeFmt(kanal00.kanalRunOut, fmtAtom, "ATOM  ", i, names[i], zmNames[i][3], " ", 1, at3(xyz, i)[1],
             at3(xyz, i)[2], at3(xyz, i)[3]);
  writeFmt(kanal00.kanalRunOut, "(a20)", "Connectivity matrix:");
  for (int i = 1; i <= nat; ++i)
    writeFmt(kanal00.kanalRunOut, fmtConn, conn[i][1], conn[i][2], conn[i][3], conn[i][4], conn[i][5]);
}

}  // namespace zx
