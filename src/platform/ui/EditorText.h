#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace kzm {

// The editing boxes hold lines that end in CR LF in the program's texts; the
// text widget keeps plain line breaks. These convert at the widget's edge so a
// text shown and taken back unchanged comes back byte for byte.
inline QString toEditorLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Pasted text may bring its own CR characters; every line end comes back as CR LF.
inline QString editorText(const QPlainTextEdit *box)
{
    QString text = toEditorLines(box->toPlainText());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// A multi-line box whose Tab moves the focus on, as in every other control:
// none of the texts needs a tab character, and a box that takes Tab traps the
// keyboard.
inline QPlainTextEdit *newEditingBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);
    return box;
}

inline void setEditorText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(toEditorLines(text));
}

} // namespace kzm
