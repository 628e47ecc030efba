#pragma once

#include <QValidator>

namespace kzm {

// Holds a text box to at most so many characters as the user sees them (one
// outside the Basic Multilingual Plane counts once). A line edit's own length
// limit counts UTF-16 units: it takes fewer such characters, and cuts one that
// is typed or pasted into its last free unit in half, leaving a character no
// file can hold.
class CharacterLimit final : public QValidator
{
    Q_OBJECT

public:
    explicit CharacterLimit(qsizetype limit, QObject *parent = nullptr);

    qsizetype limit() const { return m_limit; }
    void setLimit(qsizetype limit) { m_limit = limit; }

    // Too long a text loses what was just put in from its end, which is at
    // the cursor, as with a length limit; never half a character.
    State validate(QString &input, int &pos) const override;

private:
    qsizetype m_limit;
};

} // namespace kzm
