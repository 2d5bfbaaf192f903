// Records of the dot surface: its parameters and build count.
#pragma once
#include "records/record.h"

namespace zx {

struct Sasdat00 {
  float dotden;     // dots per Å²
  float dprobeSAS;  // probe diameter, Å
  int nSAScall;     // surface builds
};
ZX_RECORD(Sasdat00, sasdat00);

}  // namespace zx
