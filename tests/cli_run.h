#pragma once
// Runs bordalys-cli as a script would, capturing what it prints.

#include "process_run.h"

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList& args, const QString& locale = "C") {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.remove("QT_QPA_PLATFORM"); // the tool picks the offscreen platform itself
    const ProgramRun r = runProgram(BORDALYS_CLI, args, {}, env);
    return {r.finished ? r.status : -1, QString::fromUtf8(r.out), QString::fromUtf8(r.err)};
}
