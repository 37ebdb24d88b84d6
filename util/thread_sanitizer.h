#pragma once

namespace bordalys {

// Does nothing; calling it links util/thread_sanitizer.cpp into the program,
// so that ThreadSanitizer finds the build's options and suppressions there.
void linkThreadSanitizerSettings();

} // namespace bordalys
