#include "platform/ui/CharacterLimit.h"

#include "platform/TextCodec.h"

namespace kzm {

namespace {

// Where the character ending at unit end starts.
qsizetype characterBefore(const QString &text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
}

} // namespace

CharacterLimit::CharacterLimit(qsizetype limit, QObject *parent) : QValidator(parent), m_limit(limit) {}

QValidator::State CharacterLimit::validate(QString &input, int &pos) const
{
    qsizetype excess = characterCount(input) - m_limit;
    if (excess <= 0)
        return Acceptable;
    const qsizetype end = qBound(qsizetype(0), qsizetype(pos), input.size());
    qsizetype begin = end;
    for (; excess > 0 && begin > 0; --excess)
        begin = characterBefore(input, begin);
    input.remove(begin, end - begin);
    pos = int(begin);
    // A cursor at the start leaves the rest to come off the end.
    qsizetype keep = input.size();
    for (; excess > 0 && keep > 0; --excess)
        keep = characterBefore(input, keep);
    input.truncate(keep);
    pos = qMin(pos, int(input.size()));
    return Acceptable;
}

} // namespace kzm
