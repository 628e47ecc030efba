#include "platform/ui/QtUserSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kzm {

namespace {

// The switch has no default case, so a compiler can warn when an icon is added without a case
// here.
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
    // For example, ("Maps", "*.map *.bak") and ("All", "*.*") give "Maps (*.map *.bak);;All
    // (*.*)". An empty list gives an empty string.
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

bool QtUserSeam::openWithSystem(const QString &pathOrUrl)
{
    // False where the desktop has no launcher at all (no xdg-open): Qt only
    // prints that on standard error.
    return QDesktopServices::openUrl(systemUrl(pathOrUrl));
}

bool QtUserSeam::editTextFile(const QString &path, const QString &editorProgram, std::function<void()> noProgram)
{
    // A batch file's own handler runs it: an editor is asked for by name.
    if (!editorProgram.isEmpty())
        return QProcess::startDetached(editorProgram, {QDir::toNativeSeparators(path)});
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open tells by its exit code (3) that no program is set up for the
    // file, which the desktop services, starting it detached, never hear: it
    // is run here and listened to.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        // Never parented nor deleted at exit: it may be waiting for the
        // editor it started, which must not end with KZM.
        auto *process = new QProcess;
        process->setProgram(xdgOpen);
        process->setArguments({path});
        process->setStandardOutputFile(QProcess::nullDevice());
        constexpr int kNoMethod = 3;
        QObject::connect(process, &QProcess::finished, process,
                         [process, noProgram](int code, QProcess::ExitStatus status) {
                             if (status == QProcess::NormalExit && code == kNoMethod && noProgram)
                                 noProgram();
                             process->deleteLater();
                         });
        process->start();
        if (process->waitForStarted())
            return true;
        delete process;
        return false;
    }
#endif
    return openWithSystem(path);
}

} // namespace kzm
