#pragma once
// What every front end (the program, the tool, the tests, the benchmarks)
// does once, after its Qt application object exists and before any other
// thread starts: the process-wide state that the workers then only read.

namespace bordalys {

// The C library's number format back to "C", Qt's image allocation limit at
// the pixel budget, exiv2's log handler and text domain, and, in a GUI
// application, the palette that system colours are read from (Qt builds it
// on first use, which two workers must not race to do). Cheap: no decoder
// module, font or plugin is loaded here.
void startCore();

} // namespace bordalys
