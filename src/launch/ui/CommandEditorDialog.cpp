/*
 * Shows the launch command and the config text in two editable boxes before a launch and lets the
 * user change, launch or abort. The owner fills the boxes with setTexts and reads them back
 * through launchCommand and configText. Launch emits launchRequested and then accepts, while Abort
 * and Escape reject without that signal.
 */
#include "launch/ui/CommandEditorDialog.h"

#include "platform/ui/EditorText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kzm {

CommandEditorDialog::CommandEditorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditBox"));
    setWindowTitle(QStringLiteral("Command Line Editor"));
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    auto *upper = new QLabel(QStringLiteral("This is the command line used to launch."), this);
    upper->setObjectName(QStringLiteral("lblUpper"));
    m_commander = newEditingBox(this);
    m_commander->setObjectName(QStringLiteral("txtCommander"));
    m_commander->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *lower = new QLabel(QStringLiteral("These are the settings that will be added into the kzm.cfg file in "
                                            "your tarvex directory and loaded when Quake starts."),
                             this);
    lower->setObjectName(QStringLiteral("lblLower"));
    lower->setWordWrap(true);
    m_configLine = newEditingBox(this);
    m_configLine->setObjectName(QStringLiteral("txtConfigLine"));
    m_configLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The captions hold no "&" shortcut, so the buddies add no key. They tie each caption to its
    // box for accessibility tools.
    upper->setBuddy(m_commander);
    lower->setBuddy(m_configLine);

    auto *launch = new QPushButton(QStringLiteral("Launch"), this);
    launch->setObjectName(QStringLiteral("cmdLaunch"));
    auto *abort = new QPushButton(QStringLiteral("Abort"), this);
    abort->setObjectName(QStringLiteral("cmdAbort"));
    abort->setToolTip(QStringLiteral("Return to KZM."));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them. Switched off for both, Enter neither launches nor aborts by that route.
    abort->setAutoDefault(false);
    launch->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(m_commander, 1);
    layout->addWidget(lower);
    // The stretch factors share out the spare height one to three, so the config text gets the
    // larger box.
    layout->addWidget(m_configLine, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(launch);
    buttons->addWidget(abort);
    layout->addLayout(buttons);
    // Larger only where the font makes the captions need it.
    setFixedSize(std::max(480, layout->minimumSize().width()), std::max(400, layout->minimumSize().height()));

    // Escape rejects the dialog, which is what "Abort" does.
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    connect(launch, &QPushButton::clicked, this, [this] {
        // The signal goes out before the dialog closes, so a directly connected slot runs first
        // and can still read the edited texts.
        emit launchRequested();
        accept();
    });
}

// The texts keep their CR LF line ends through the editor.
void CommandEditorDialog::setTexts(const QString &launchCommand, const QString &configText)
{
    setEditorText(m_commander, launchCommand);
    setEditorText(m_configLine, configText);
}

QString CommandEditorDialog::launchCommand() const
{
    return m_commander->toPlainText();
}

QString CommandEditorDialog::configText() const
{
    return editorText(m_configLine);
}

} // namespace kzm
