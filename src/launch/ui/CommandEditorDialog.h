#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kzm {

// frmEditBox: the launch command and the kzm.cfg lines, editable just before
// a launch. "Launch" hands the texts as they stand to the launcher.
class CommandEditorDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CommandEditorDialog(QWidget *parent = nullptr);

    void setTexts(const QString &launchCommand, const QString &configText);
    QString launchCommand() const;
    QString configText() const;

signals:
    void launchRequested();

private:
    QPlainTextEdit *m_commander;
    QPlainTextEdit *m_configLine;
};

} // namespace kzm
