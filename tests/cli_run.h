#pragma once
// Runs bordalys-cli as a script would, capturing what it prints.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList& args, const QString& locale = "C") {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.remove("QT_QPA_PLATFORM"); // the tool picks the offscreen platform itself
    p.setProcessEnvironment(env);
    p.start(BORDALYS_CLI, args);
    p.waitForFinished(120000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
