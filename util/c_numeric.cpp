/*
 * Sets LC_NUMERIC alone, so the other locale categories keep their values.
 */
#include "util/c_numeric.h"

#include <clocale>

namespace bordalys {

void keepCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace bordalys
