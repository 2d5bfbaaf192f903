/*
 * Upper-cases ASCII letters up to the clamped length and blanks the remaining characters.
 */
#include "text/upcase.h"

namespace zx {

void upcase(char* txt, int size, int len) {
  if (len > size) len = size;
  if (len < 0) len = 0;
  for (int k = 0; k < len; ++k)
    if (txt[k] >= 'a' && txt[k] <= 'z') txt[k] = char(txt[k] - 'a' + 'A');
  for (int k = len; k < size; ++k) txt[k] = ' ';
}

}  // namespace zx
