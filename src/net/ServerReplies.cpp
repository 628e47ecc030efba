#include "net/ServerReplies.h"

#include "game/ConsoleText.h"

namespace kzm::net {

namespace {

constexpr char kHeader[] = "\xff\xff\xff\xff";
constexpr qsizetype kHeaderLength = 4;
// A count as the game prints it; anything longer is not one.
constexpr qsizetype kMaxDigits = 6;

// The text after the header and the given first line, or nothing.
std::optional<QByteArrayView> body(QByteArrayView datagram, QByteArrayView firstLine)
{
    if (datagram.size() > kMaxDatagram || !datagram.startsWith(QByteArrayView(kHeader, kHeaderLength)))
        return std::nullopt;
    const QByteArrayView rest = datagram.sliced(kHeaderLength);
    if (!rest.startsWith(firstLine))
        return std::nullopt;
    return rest.sliced(firstLine.size());
}

// The line at the start of text (without its line break), and text after it.
QByteArrayView takeLine(QByteArrayView &text)
{
    const qsizetype end = text.indexOf('\n');
    const QByteArrayView line = end < 0 ? text : text.first(end);
    text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    return line;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\r'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\r'))
        text.chop(1);
    return text;
}

// A count written in decimal, an optional minus sign first.
std::optional<int> number(QByteArrayView text)
{
    text = trimmed(text);
    bool negative = false;
    if (text.startsWith('-')) {
        negative = true;
        text = text.sliced(1);
    }
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Splits "text <number>" at its last blank; nothing when it does not end in a number.
std::optional<std::pair<QByteArrayView, int>> lastNumber(QByteArrayView text)
{
    text = trimmed(text);
    const qsizetype blank = text.lastIndexOf(' ');
    const auto value = number(blank < 0 ? text : text.sliced(blank + 1));
    if (!value)
        return std::nullopt;
    return std::pair{blank < 0 ? QByteArrayView() : text.first(blank), *value};
}

bool isWrongVersion(QByteArrayView line, QByteArrayView &name)
{
    static constexpr QByteArrayView kWrong(": wrong version");
    const QByteArrayView text = trimmed(line);
    if (!text.endsWith(kWrong))
        return false;
    name = text.first(text.size() - kWrong.size());
    return true;
}

} // namespace

QByteArray infoQuery()
{
    return QByteArray(kHeader, kHeaderLength) + "info " + QByteArray::number(kProtocolVersion) + '\n';
}

QByteArray statusQuery()
{
    return QByteArray(kHeader, kHeaderLength) + "status\n";
}

QString gameText(QByteArrayView bytes, int maxLength)
{
    QString out;
    out.reserve(std::min<qsizetype>(bytes.size(), maxLength));
    for (char byte : bytes) {
        if (out.size() >= maxLength)
            break;
        const int c = static_cast<unsigned char>(byte) & 0x7f;
        char shown = '.';
        if (c >= 0x20 && c < 0x7f)
            shown = static_cast<char>(c);
        else if (c == 0x10)
            shown = '[';
        else if (c == 0x11)
            shown = ']';
        else if (c >= 0x12 && c <= 0x1b)
            shown = static_cast<char>('0' + c - 0x12);
        else if (c >= 0x1d && c <= 0x1f)
            shown = static_cast<char>('<' + c - 0x1d);
        out.append(QLatin1Char(shown));
    }
    return out.trimmed();
}

QString ServerStatus::setting(const QString &key) const
{
    for (const auto &[k, v] : settings)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

std::optional<ServerInfo> parseInfoReply(QByteArrayView datagram)
{
    auto text = body(datagram, "info\n");
    if (!text)
        return std::nullopt;
    const QByteArrayView line = takeLine(*text);
    ServerInfo info;
    QByteArrayView name;
    if (isWrongVersion(line, name)) {
        info.name = gameText(name);
        info.wrongVersion = true;
        return info;
    }
    // "%16s %8s %2i/%2i": the host name may hold blanks and be longer than
    // 16, so the line is read from its end.
    const qsizetype slash = line.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    const auto maxPlayers = number(line.sliced(slash + 1));
    const auto players = lastNumber(line.first(slash));
    if (!maxPlayers || !players || players->second < 0 || *maxPlayers < 0)
        return std::nullopt;
    const QByteArrayView head = trimmed(players->first);
    const qsizetype blank = head.lastIndexOf(' ');
    info.map = gameText(blank < 0 ? head : head.sliced(blank + 1));
    info.name = gameText(blank < 0 ? QByteArrayView() : head.first(blank));
    info.players = players->second;
    info.maxPlayers = *maxPlayers;
    return info;
}

std::optional<ServerStatus> parseStatusReply(QByteArrayView datagram)
{
    auto text = body(datagram, "print\n");
    if (!text)
        return std::nullopt;
    const QByteArrayView info = takeLine(*text);
    if (!info.startsWith('\\'))
        return std::nullopt;
    ServerStatus status;
    // "\key\value\key\value": a key without its value reads as empty.
    QByteArrayView rest = info.sliced(1);
    while (!rest.isEmpty()) {
        const qsizetype keyEnd = rest.indexOf('\\');
        const QByteArrayView key = keyEnd < 0 ? rest : rest.first(keyEnd);
        rest = keyEnd < 0 ? QByteArrayView() : rest.sliced(keyEnd + 1);
        const qsizetype valueEnd = rest.indexOf('\\');
        const QByteArrayView value = valueEnd < 0 ? rest : rest.first(valueEnd);
        rest = valueEnd < 0 ? QByteArrayView() : rest.sliced(valueEnd + 1);
        QString name = gameText(key);
        if (name.isEmpty())
            continue; // "\\" or blanks name no setting
        if (status.settings.size() >= std::size_t(kMaxSettings)) {
            status.cut = true;
            break;
        }
        const bool gamedir = key.compare("gamedir", Qt::CaseInsensitive) == 0;
        if (gamedir || (key.compare("game", Qt::CaseInsensitive) == 0 && status.gameDirBytes.isEmpty()))
            status.gameDirBytes =
                value.first(std::min<qsizetype>(value.size(), kMaxTextLength)).toByteArray();
        status.settings.emplace_back(std::move(name), gameText(value));
    }
    // <frags> <ping> "<name>"; a line that is not one is passed over.
    while (!text->isEmpty()) {
        const QByteArrayView line = trimmed(takeLine(*text));
        const qsizetype open = line.indexOf('"');
        const qsizetype close = line.lastIndexOf('"');
        if (open < 0 || close <= open)
            continue;
        const auto ping = lastNumber(line.first(open));
        const auto frags = ping ? number(ping->first) : std::nullopt;
        if (!frags)
            continue;
        if (status.players.size() >= std::size_t(kMaxPlayers)) {
            status.cut = true;
            break;
        }
        status.players.push_back({*frags, ping->second, gameText(line.sliced(open + 1, close - open - 1))});
    }
    return status;
}

std::optional<QString> modDirectoryOf(const ServerStatus &status)
{
    const QByteArray &dir = status.gameDirBytes;
    if (dir.isEmpty() || dir.compare("baseq2", Qt::CaseInsensitive) == 0)
        return QString();
    // One plain folder name, by the rule every mod directory is held to;
    // longer than the game's own paths allow is none either.
    const QString name = QString::fromLatin1(dir);
    if (dir.size() > 63 || modDirectoryFault(name))
        return std::nullopt;
    return name;
}

} // namespace kzm::net
