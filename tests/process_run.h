#pragma once
// Runs a program as a test needs it: arguments, optional standard input and
// working folder, the exit status and both outputs.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct ProgramRun {
    bool finished = false; // ran to its end, without crashing or timing out
    int status = -1;       // exit code when finished
    QByteArray out;
    QByteArray err;
    bool ok() const { return finished && status == 0; }
};

inline ProgramRun runProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                             int timeoutMs = 120000, const QString& workingDirectory = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    ProgramRun r;
    r.finished = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    if (r.finished)
        r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
