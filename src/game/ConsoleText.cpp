/*
 * Decides whether a name can stand in a console line and in what form, and words the refusals.
 * consoleFit() is the one judge of names from files: consoleName() turns its verdict into text,
 * and keepConsoleNames() uses it to thin a listing. Mod directories go through the stricter
 * modDirectoryFault(), because they are written without quotes.
 */
#include "game/ConsoleText.h"

#include "platform/UnreadableNames.h"

namespace kzm {

ConsoleFit consoleFit(QStringView name)
{
    // Only a leading "//" matters here: "//a" needs quotes, while "a//b" stays Plain.
    ConsoleFit fit = name.startsWith(u"//") ? ConsoleFit::Quoted : ConsoleFit::Plain;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Returns at once, since quotes cannot rescue such a character: a;b ends as Quoted, but
        // a;b"c is Never.
        if (u == u'"' || u == u'\n' || u == u'\r' || u == u'\0')
            return ConsoleFit::Never;
        if (u <= u' ' || u >= 0x80 || u == u';' || u == u'$')
            fit = ConsoleFit::Quoted;
    }
    return fit;
}

QString consoleCannotTake()
{
    return QStringLiteral("the game's console cannot take a double quote, a line break or a NUL");
}

std::optional<QString> consoleName(const QString &name)
{
    switch (consoleFit(name)) {
    case ConsoleFit::Plain:
        return name;
    case ConsoleFit::Quoted:
        return QLatin1Char('"') + name + QLatin1Char('"');
    case ConsoleFit::Never:
        break;
    }
    return std::nullopt;
}

QStringList keepConsoleNames(QStringList names, const QString &directory, QStringView suffix)
{
    names.removeIf([&](const QString &name) {
        if (consoleFit(name) != ConsoleFit::Never)
            return false;
        // The suffix is put back so that the note shows the name as it is on disk.
        UnreadableNames::instance().note(directory, (name + suffix.toString()).toUtf8(), consoleCannotTake());
        return true;
    });
    return names;
}

std::optional<QString> modDirectoryFault(const QString &mod)
{
    // No name stands for none chosen: the box puts "tarvex" back at once.
    if (mod.isEmpty())
        return std::nullopt;
    // Both would pass the character checks below, yet they lead to the game directory itself or
    // its parent.
    if (mod == QLatin1String(".") || mod == QLatin1String(".."))
        return QStringLiteral("\"%1\" names no folder inside the game directory.").arg(mod);
    // The first offending character picks the message: "a b/c" is refused for its blank, not for
    // its slash.
    for (QChar c : mod) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u == u':')
            return QStringLiteral(
                "A mod directory is one folder directly inside the game directory, so its name "
                "cannot hold \"/\", \"\\\" or \":\".");
        // The name is written unquoted into "set game": nothing the console
        // splits or ends a command on, and nothing a Windows folder cannot be named.
        if (u <= u' ' || u >= 0x7f || u == u';' || u == u'"' || u == u'$' || u == u'*' || u == u'?' ||
            u == u'<' || u == u'>' || u == u'|')
            return QStringLiteral("The game's console cannot take a mod directory whose name holds blanks, "
                                  "characters outside ASCII, control characters or any of ; \" $ * ? < > |.");
    }
    return std::nullopt;
}

QString modDirectoryRefusedTitle()
{
    return QStringLiteral("Mod directory refused");
}

QString modDirectoryRefusedText(const QString &mod, const QString &from, const QString &reason)
{
    // A refused name may hold line breaks: shown on one line.
    QString shown = mod;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One arg() call with all three strings fills the places in a single pass, so a "%2" inside
    // the refused name is shown as it is and not replaced.
    return QStringLiteral("The mod directory \"%1\" from %2 was not used: %3").arg(shown, from, reason);
}

} // namespace kzm
