#pragma once
// What each command accepts, as a table: the parser, the help and the
// synopsis all read it, so that an option added to a command is one row.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace bordalys::cli {

// Bad arguments: exit status 2, nothing done.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// Arguments after the command name.
using Args = QStringList;

struct OptionSpec {
    QString name;  // "--out"
    QString alias; // "-o", or empty
    QString value; // what follows it, "FICHIER"; empty for a flag
    QString help;  // one line of the command's help
    bool repeatable = false;
    bool required = false; // shown bare in the synopsis; checked by the command
};

struct CommandLine;

struct CommandSpec {
    QString name;
    QString summary;           // the line of the overview's command list
    QString operands;          // "PHOTO", "PHOTOS...", or empty
    bool operandsLast = false; // after the options in the synopsis
    int minOperands = 0;
    int maxOperands = 0; // -1: no limit
    std::vector<OptionSpec> options;
    QString description; // the help's text after the options
    int (*run)(CommandLine) = nullptr;
    // Drawing commands need fonts and system colours: a GUI application.
    bool draws = true;
};

// A command's arguments once parsed: the operands in their order, and the
// options in one canonical form ("--name=VALUE", "--flag"; aliases replaced
// by the name), in their order, for takeOption and takeFlag.
struct CommandLine {
    QStringList operands;
    Args options;
};

// Options and operands in any order; "--" ends the options; "--name=VALUE"
// and "--name VALUE" alike. Throws UsageError for an unknown option, a
// missing value or a wrong number of operands.
CommandLine parseCommandLine(const CommandSpec& command, const QStringList& args);

// "bordalys-cli render PHOTO --out RESULTAT.png [--set CHAMP=VALEUR ...]"
QString synopsis(const CommandSpec& command);
// The text of "COMMAND --help": synopsis, summary, options, description.
QString commandHelp(const CommandSpec& command);

// " (voir bordalys-cli COMMAND --help)", the end of every usage error.
QString seeHelp(const CommandSpec& command);

// "--help" or "-h" among the options: the command's help, whatever else is there.
bool asksForHelp(const QStringList& args);

} // namespace bordalys::cli
