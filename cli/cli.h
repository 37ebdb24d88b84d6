#pragma once
// bordalys-cli: the core driven from scripts. Each command is one function;
// bad arguments throw UsageError (exit status 2), failures Error (status 1).

#include "settings/frame_settings.h"

#include <QStringList>
#include <stdexcept>

namespace bordalys::cli {

struct UsageError : std::runtime_error {
    explicit UsageError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// Arguments after the command name.
using Args = QStringList;

// Takes "--name VALUE" (or "--name=VALUE") out of args; empty when absent.
QString takeOption(Args& args, const QString& name);
bool takeFlag(Args& args, const QString& name);
// Applies every "--set FIELD=VALUE" in args to s and removes them.
void applySetOptions(Args& args, FrameSettings& s);
void expectNoMoreOptions(const Args& args);

void print(const QString& line);

int cmdRender(Args args);
int cmdFormats(Args args);

} // namespace bordalys::cli
