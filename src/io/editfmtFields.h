// The field conversions of the formatted reader and writer: one value to the text of its
// descriptor (A, I, F, L), and one field text back to an item, with the errors that name
// the unit, the line and the field.
#pragma once
#include <string>
#include <string_view>

#include "io/editfmt.h"
#include "io/editfmtLayout.h"

namespace zx {

// Element e of `it` as text in its shortest form (free-form records, A without width).
std::string itemText(const WItem& it, long e);
// Element e of `it` in the field of descriptor `nd`; stars when it does not fit.
std::string formatField(const Node& nd, const WItem& it, long e);

// Numeric fields: blanks are ignored, an all-blank field reads 0. False: not a number.
bool parseIntField(std::string_view f, long& v);
// Reals: a field without a decimal point is scaled by 10^-d; an exponent is accepted
// (E, D or a sign after the digits).
bool parseRealField(std::string_view f, int d, double& dv, float& fv);

// I/O-layer error for field `field` (1-based in the record) of the last line of `unit`; a
// field of a fixed-column record names its columns firstCol-lastCol (0: a free-form record).
[[noreturn]] void fieldError(int unit, int field, std::string_view text, const char* what,
                             int firstCol = 0, int lastCol = 0);
// Stores an A field: a fixed text takes its rightmost characters or is blank-padded; a
// string takes the field as it stands.
void storeText(const RItem& it, std::string_view field);
// Stores an I, F or L field (from column firstCol of the record) into element e of a numeric
// item.
void storeNumber(int unit, int field, const Node& nd, const RItem& it, long e, std::string_view f,
                 int firstCol);

}  // namespace zx
