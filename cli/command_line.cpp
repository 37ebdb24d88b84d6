/*
 * Turns a command's raw arguments into operands and canonical options, and builds its help from
 * the same option table. parseCommandLine resolves each option through findOption, then
 * gluedShortOption, and stores it through addOption as "--name=VALUE" or "--flag". Commands can
 * therefore look options up by their long name alone. Required options and the operand count are
 * checked once all arguments are read.
 */
#include "cli/command_line.h"

#include <algorithm>

namespace bordalys::cli {

namespace {

// Finds an option by its name or alias. The pointer leads into command.options and is valid only
// as long as that table is unchanged.
const OptionSpec* findOption(const CommandSpec& command, const QString& name) {
    for (const OptionSpec& o : command.options)
        if (o.name == name || (!o.alias.isEmpty() && o.alias == name))
            return &o;
    return nullptr;
}

bool isHelp(const QString& a) {
    return a == "--help" || a == "-h";
}

// "-j4": a one-letter option glued to its value, as make and xargs take it.
const OptionSpec* gluedShortOption(const CommandSpec& command, const QString& arg) {
    // Needs at least one character after the letter: "-j4" qualifies, "-j" alone does not.
    if (arg.size() <= 2 || arg.startsWith("--"))
        return nullptr;
    const OptionSpec* o = findOption(command, arg.left(2));
    // A flag takes no value, so nothing can be glued to it.
    return o && !o->value.isEmpty() ? o : nullptr;
}

// "frame attend 1 PHOTO", for the message of a wrong count.
QString operandCount(const CommandSpec& command) {
    if (command.maxOperands == 0)
        return QString::fromUtf8("%1 n'attend aucun argument").arg(command.name);
    if (command.maxOperands < 0)
        return QString::fromUtf8("%1 attend au moins %2 %3")
            .arg(command.name)
            .arg(command.minOperands)
            .arg(command.operands);
    return QString::fromUtf8("%1 attend %2 %3")
        .arg(command.name)
        .arg(command.maxOperands)
        .arg(command.operands);
}

// An option given again replaces its earlier value, as in most tools; only
// the repeatable ones (--set) add up.
void addOption(Args& options, const OptionSpec& o, const QString& canonical) {
    // The "=" in the prefix keeps apart names that begin alike: replacing "--set" must not remove
    // "--settings=...".
    if (!o.repeatable)
        options.removeIf([&](const QString& a) { return a == o.name || a.startsWith(o.name + "="); });
    options << canonical;
}

// The short form where there is one, as the tools' synopses show them.
QString optionUsage(const OptionSpec& o) {
    QString text = o.alias.isEmpty() ? o.name : o.alias;
    if (!o.value.isEmpty())
        text += " " + o.value;
    if (o.repeatable)
        text += " ...";
    return o.required ? text : "[" + text + "]";
}

} // namespace

QString seeHelp(const CommandSpec& command) {
    return QString::fromUtf8(" (voir bordalys-cli %1 --help)").arg(command.name);
}

// Stops at "--", since what follows is operands: a file named "-h" can still be given after it.
bool asksForHelp(const QStringList& args) {
    for (const QString& a : args) {
        if (a == "--")
            return false;
        if (isHelp(a))
            return true;
    }
    return false;
}

CommandLine parseCommandLine(const CommandSpec& command, const QStringList& args) {
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone "-" names standard input or output by convention: an operand.
        if (optionsEnded || !a.startsWith('-') || a == "-") {
            line.operands << a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Only long options split at "=", and at the first one: "--set=tailleko=500" gives the
        // name "--set" and the value "tailleko=500".
        const qsizetype eq = a.startsWith("--") ? a.indexOf('=') : -1;
        const QString name = eq > 0 ? a.left(eq) : a;
        const OptionSpec* o = findOption(command, name);
        if (!o) {
            if (const OptionSpec* glued = gluedShortOption(command, a)) {
                // "-oa.jpg" is stored as "--out=a.jpg", just like the separate form.
                addOption(line.options, *glued, glued->name + "=" + a.mid(2));
                continue;
            }
            throw UsageError(QString::fromUtf8("option inconnue : %1").arg(a) + seeHelp(command));
        }
        if (o->value.isEmpty()) {
            // Even "--flag=" with nothing after the sign is refused.
            if (eq > 0)
                throw UsageError(
                    QString::fromUtf8("%1 ne prend pas de valeur, pas « %2 »").arg(o->name, a.mid(eq + 1)) +
                    seeHelp(command));
            addOption(line.options, *o, o->name);
            continue;
        }
        QString value;
        if (eq > 0) {
            value = a.mid(eq + 1);
        } else {
            if (i + 1 >= args.size())
                throw UsageError(QString::fromUtf8("%1 attend %2").arg(name, o->value) + seeHelp(command));
            // The next argument is the value whatever it looks like, even with a leading "-";
            // advancing i keeps it from being parsed again.
            value = args[++i];
        }
        addOption(line.options, *o, o->name + "=" + value);
    }
    // Looks for the canonical "--name=" form, so an alias counts too, and an empty value counts as
    // given.
    for (const OptionSpec& o : command.options)
        if (o.required && std::none_of(line.options.begin(), line.options.end(),
                                       [&](const QString& a) { return a.startsWith(o.name + "="); }))
            throw UsageError(QString::fromUtf8("%1 est obligatoire").arg(optionUsage(o)) + seeHelp(command));
    const int n = int(line.operands.size());
    // A negative maxOperands means no upper limit, hence the sign test before each comparison with
    // it.
    if (n < command.minOperands || (command.maxOperands >= 0 && n > command.maxOperands)) {
        // With one operand allowed, "a.jpg b.jpg" names b.jpg as the extra one; too few operands
        // name what is expected instead.
        const QString reason = n > command.maxOperands && command.maxOperands >= 0
                                   ? QString::fromUtf8("argument en trop : %1").arg(line.operands.last())
                                   : QString::fromUtf8("il manque %1").arg(command.operands);
        throw UsageError(reason + " : " + operandCount(command) + seeHelp(command));
    }
    return line;
}

QString synopsis(const CommandSpec& command) {
    QStringList parts{"bordalys-cli", command.name};
    if (!command.operands.isEmpty() && !command.operandsLast)
        parts << command.operands;
    for (const OptionSpec& o : command.options)
        parts << optionUsage(o);
    if (!command.operands.isEmpty() && command.operandsLast)
        parts << command.operands;
    return parts.join(' ');
}

// Builds the left column first, because its widest entry sets where all the help texts start.
QString commandHelp(const CommandSpec& command) {
    QStringList lines{"Usage: " + synopsis(command), "", command.summary, "", "Options:"};
    QStringList left;
    for (const OptionSpec& o : command.options) {
        // Four spaces stand in for "-o, ", so that long names line up with or without an alias.
        const QString names = o.alias.isEmpty() ? "    " + o.name : o.alias + ", " + o.name;
        left << names + (o.value.isEmpty() ? QString() : " " + o.value);
    }
    left << "-h, --help";
    qsizetype width = 0;
    for (const QString& l : left)
        width = std::max(width, l.size());
    // left[i] belongs to options[i]; the extra last entry is the help option, added after the
    // loop.
    for (size_t i = 0; i < command.options.size(); ++i)
        lines << "  " + left[qsizetype(i)].leftJustified(width + 2) + command.options[i].help;
    lines << "  " + left.last().leftJustified(width + 2) + QString::fromUtf8("affiche cette aide");
    if (!command.description.isEmpty())
        lines << "" << command.description;
    return lines.join('\n');
}

} // namespace bordalys::cli
