#pragma once

namespace bordalys {

// Does nothing; calling it links util/leak_sanitizer.cpp into the program, so
// that LeakSanitizer finds the build's suppressions there.
void linkLeakSanitizerSettings();

} // namespace bordalys
