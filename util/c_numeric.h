#pragma once
// The C library's number format, kept at "C" for the whole process.
//
// Our own numbers go through QLocale (the status texts, in the user's format)
// or through Qt's locale-free conversions (settings files), so the user's
// locale never reaches them. The libraries below us are another matter:
// GraphicsMagick's WMF renderer prints drawing coordinates with printf and
// parses them back with strtod, and under a French LC_NUMERIC the decimal
// comma splits every number in two ("Non-conforming drawing primitive").

namespace bordalys {

// Call once the Qt application object exists (its constructor applies the
// user's locale to every category) and before any other thread starts.
void keepCNumericLocale();

} // namespace bordalys
