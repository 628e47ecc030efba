/*
 * Splits text into commands and each command into words, so tests can compare meaning instead of
 * quoting. Command lines are first turned into such text and then take the same path.
 */
#include "ConsoleOracle.h"

namespace kzm::test {

namespace {

// One command's words, as the tokenizer takes them apart.
ConsoleCommand tokenize(QByteArrayView line)
{
    ConsoleCommand command;
    bool quoted = false;
    // This pass covers the whole line before any word is split, so a "$" behind "//" counts too.
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == '$' && !quoted)
            command.expands = true;
    }
    qsizetype at = 0;
    const qsizetype n = line.size();
    while (true) {
        // Signed: every byte from 0x80 up is below blank too.
        while (at < n && static_cast<signed char>(line[at]) <= ' ')
            ++at;
        if (at == n)
            break;
        if (line[at] == '/' && at + 1 < n && line[at + 1] == '/')
            break;
        QByteArray word;
        // A quote opens a quoted word only at the start of a word; later it is an ordinary byte.
        // An empty pair of quotes gives an empty word, and a missing end quote lets the word run
        // to the end.
        if (line[at] == '"') {
            ++at;
            while (at < n && line[at] != '"')
                word += line[at++];
            if (at < n)
                ++at;
        } else {
            while (at<n &&static_cast<signed char>(line[at])> ' ')
                word += line[at++];
        }
        command.words.append(word);
    }
    return command;
}

} // namespace

QList<ConsoleCommand> consoleCommands(QByteArrayView text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    QList<ConsoleCommand> commands;
    qsizetype start = 0;
    bool quoted = false;
    // Goes one step past the last byte so that a command without a line end is still taken.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] == '"')
            quoted = !quoted;
        if (end || text[i] == '\n' || (text[i] == ';' && !quoted)) {
            ConsoleCommand command = tokenize(text.sliced(start, i - start));
            if (!command.words.isEmpty())
                commands.append(command);
            start = i + 1;
            quoted = false;
        }
    }
    return commands;
}

QList<ConsoleCommand> commandLineCommands(const QStringList &arguments)
{
    QByteArray early;
    QByteArray late;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A "+set" with fewer than two arguments after it is treated like the others. For "-x +map
        // a-b +set game q" the result is "set game q", then "map a": sets come first, and a dash
        // cuts even inside a name.
        if (arguments[i] == QLatin1String("+set") && i + 2 < arguments.size()) {
            early += "set " + arguments[i + 1].toUtf8() + ' ' + arguments[i + 2].toUtf8() + '\n';
            i += 2;
            continue;
        }
        if (!late.isEmpty())
            late += ' ';
        late += arguments[i].toUtf8();
    }
    QByteArray built;
    for (qsizetype i = 0; i < late.size(); ++i) {
        if (late[i] != '+')
            continue;
        qsizetype j = i + 1;
        while (j < late.size() && late[j] != '+' && late[j] != '-')
            ++j;
        built += late.sliced(i + 1, j - i - 1) + '\n';
        // Steps back one so that the loop's increment lands on the "+" or "-" that ended the
        // command.
        i = j - 1;
    }
    return consoleCommands(early + built);
}

} // namespace kzm::test
