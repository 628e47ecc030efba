#include "platform/ui/QtUserSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace kzm {

namespace {

QMessageBox::Icon boxIcon(UserSeam::Icon icon)
{
    switch (icon) {
    case UserSeam::Icon::Information:
        return QMessageBox::Information;
    case UserSeam::Icon::Warning:
        return QMessageBox::Warning;
    case UserSeam::Icon::Critical:
        return QMessageBox::Critical;
    case UserSeam::Icon::Question:
        return QMessageBox::Question;
    case UserSeam::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QtUserSeam::QtUserSeam(QWidget *parent) : m_parent(parent) {}

QWidget *QtUserSeam::boxParent() const
{
    // The window the user is in when the box is asked: a box owned by the
    // main window while a dialog is up could open behind that dialog and take
    // the typing unseen.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return m_parent;
}

void QtUserSeam::message(const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, boxParent());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

bool QtUserSeam::askYesNo(const QString &title, const QString &text, Icon icon, bool defaultNo)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, boxParent());
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    // Closing the box without an answer is not a Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUserSeam::askText(const QString &title, const QString &prompt,
                                           const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(boxParent(), title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtUserSeam::filterText(const QList<FileFilter> &filters)
{
    QStringList parts;
    for (const FileFilter &filter : filters)
        parts << filter.name + QStringLiteral(" (") + filter.patterns + QLatin1Char(')');
    return parts.join(QStringLiteral(";;"));
}

std::optional<QString> QtUserSeam::openFileName(const QString &title, const QString &initialDirectory,
                                                const QList<FileFilter> &filters)
{
    const QString filterList = filterText(filters);
    QString selected = filters.isEmpty() ? QString() : filterText({filters.front()});
    // The dialog itself refuses a file or folder that does not exist. The
    // filters show their names alone: the patterns are the dialog's business.
    const QString path = QFileDialog::getOpenFileName(boxParent(), title, initialDirectory, filterList, &selected,
                                                      QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return std::nullopt;
    // Callers cut the path at the platform's separator.
    return QDir::toNativeSeparators(path);
}

QUrl QtUserSeam::systemUrl(const QString &pathOrUrl)
{
    for (const char *scheme : {"mailto:", "http:", "https:"}) {
        if (pathOrUrl.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return QUrl(pathOrUrl);
    }
    return QUrl::fromLocalFile(pathOrUrl);
}

void QtUserSeam::openWithSystem(const QString &pathOrUrl)
{
    QDesktopServices::openUrl(systemUrl(pathOrUrl));
}

void QtUserSeam::editTextFile(const QString &path, const QString &editorProgram)
{
    // A batch file's own handler runs it: an editor is asked for by name.
    if (editorProgram.isEmpty())
        openWithSystem(path);
    else
        QProcess::startDetached(editorProgram, {QDir::toNativeSeparators(path)});
}

} // namespace kzm
