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

#include <QFile>
#include <QTemporaryFile>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The program run with arguments given as bytes, exactly (QProcess passes
// them through UTF-8, which a file name that is not UTF-8 does not survive),
// from `workingDirectory`; QT_QPA_PLATFORM left out, so the tool picks its own.
inline ProgramRun runProgramWithBytes(const QByteArray& program, const std::vector<QByteArray>& args,
                                      const QByteArray& workingDirectory) {
    std::vector<QByteArray> argvBytes{program};
    argvBytes.insert(argvBytes.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& a : argvBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("QT_QPA_PLATFORM="))
            envBytes.emplace_back(*e);
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QTemporaryFile out, err;
    ProgramRun r;
    if (!out.open() || !err.open())
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.handle(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.handle(), 2);
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.constData());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return r;
    r.finished = WIFEXITED(status);
    r.status = r.finished ? WEXITSTATUS(status) : -1;
    out.seek(0);
    err.seek(0);
    r.out = out.readAll();
    r.err = err.readAll();
    return r;
}
