// The hydrophobic (cavity) term of the dot surface last built: E = 0.038 kcal/(mol·Å²) times
// the accessible area; on every surface atom of area A and mean normal n (|n| <= 1) the force
// −0.076·sqrt(π·A·|n|)·n/|n|, pushing it in along its surface normal (the model's force, not
// the gradient of E). The forces are then corrected axis by axis so that they sum to zero:
// with F the sum, P the sum of the positive and M of the negative components, the positive
// ones are scaled by 1 − F/(2P) and the negative ones by 1 − F/(2M); an axis whose
// components all have one sign has them halved.
#pragma once

namespace zx {

// Energy e and forces of the surface records (sasdat02), force cleared over the whole
// capacity first. An atom whose normals cancel (|n| = 0) gets no force. The coordinates are
// not read; nothing is logged.
void getHPolvForceSAS03(const float* xyz, float& e, float* force);

}  // namespace zx
