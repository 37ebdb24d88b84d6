#pragma once
// What a test needs from the machine: reference programs on PATH and the
// shared sample folder (the BORDALYS_TESTDATA cache variable). A test whose
// need is missing skips, unless the build requires it:
// -DBORDALYS_REQUIRE_TOOLS=ON turns a missing program into a failure, and
// -DBORDALYS_REQUIRE_SAMPLES=ON a missing sample into one, as long as the
// sample folder itself is there (it lies outside the repository: a fresh
// clone has none, and then every sample test skips, saying so).

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

namespace bordalys::test {

inline QString sharedTestData() {
    return QStringLiteral(BORDALYS_SHARED_TESTDATA);
}

inline bool haveTool(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

inline bool toolsRequired() {
    return BORDALYS_REQUIRE_TOOLS;
}

inline bool samplesRequired() {
    return BORDALYS_REQUIRE_SAMPLES && QDir(sharedTestData()).exists();
}

// Empty when the file or folder exists; otherwise what is missing.
inline QString missingSample(const QString& path) {
    if (QFileInfo::exists(path))
        return {};
    if (!QDir(sharedTestData()).exists())
        return "the shared sample folder " + sharedTestData() + " is absent";
    return "the sample " + path + " is missing";
}

// For a part of a test that can do without the program: whether it is there,
// with a failure recorded when programs are required.
inline bool optionalTool(const QString& program) {
    if (haveTool(program))
        return true;
    if (toolsRequired())
        ADD_FAILURE() << program.toStdString() << " is not installed (BORDALYS_REQUIRE_TOOLS)";
    return false;
}

// For one sample among several: whether it is there, with a failure recorded
// when samples are required.
inline bool optionalSample(const QString& path) {
    const QString missing = missingSample(path);
    if (missing.isEmpty())
        return true;
    if (samplesRequired())
        ADD_FAILURE() << missing.toStdString() << " (BORDALYS_REQUIRE_SAMPLES)";
    return false;
}

} // namespace bordalys::test

// Ends the current test unless every program is installed: a skip, or a
// failure when programs are required.
#define REQUIRE_TOOLS(...)                                                                                   \
    do {                                                                                                     \
        for (const QString& tool_ : std::initializer_list<QString>{__VA_ARGS__})                             \
            if (!::bordalys::test::haveTool(tool_)) {                                                        \
                if (::bordalys::test::toolsRequired())                                                       \
                    FAIL() << tool_.toStdString() << " is not installed (BORDALYS_REQUIRE_TOOLS)";           \
                GTEST_SKIP() << tool_.toStdString() << " is not installed";                                  \
            }                                                                                                \
    } while (0)

// Ends the current test unless `path`, a file the Debian package `package`
// installs (a font, say), exists: the same as a missing program.
#define REQUIRE_PACKAGE_FILE(path, package)                                                                  \
    do {                                                                                                     \
        if (!QFileInfo::exists(path)) {                                                                      \
            if (::bordalys::test::toolsRequired())                                                           \
                FAIL() << package << " is not installed (BORDALYS_REQUIRE_TOOLS)";                           \
            GTEST_SKIP() << package << " is not installed";                                                  \
        }                                                                                                    \
    } while (0)

// Ends the current test unless the sample file or folder exists.
#define REQUIRE_SAMPLE(path)                                                                                 \
    do {                                                                                                     \
        const QString missing_ = ::bordalys::test::missingSample(path);                                      \
        if (!missing_.isEmpty()) {                                                                           \
            if (::bordalys::test::samplesRequired())                                                         \
                FAIL() << missing_.toStdString() << " (BORDALYS_REQUIRE_SAMPLES)";                           \
            GTEST_SKIP() << missing_.toStdString();                                                          \
        }                                                                                                    \
    } while (0)

namespace bordalys::test {

// A sanitizer's shadow memory and quarantine multiply a process's resident
// pages: peaks measured in such a build say nothing about ours.
inline bool memoryPeaksMeaningful() {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

} // namespace bordalys::test

// Skips the rest of a test that measures memory, in a sanitizer build.
#define BORDALYS_SKIP_UNLESS_MEMORY_MEASURABLE()                                                             \
    do {                                                                                                     \
        if (!::bordalys::test::memoryPeaksMeaningful())                                                      \
            GTEST_SKIP() << "a sanitizer build's peak memory is not the program's";                          \
    } while (0)
