#pragma once

#include "platform/UserSeam.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace kzm {

// The user seam of the running program: Qt's message boxes, input box,
// file-open dialog and desktop services. Boxes are owned by the window that is
// active when they are asked (the parent given when none is), so they centre
// on it and stay above it.
class QtUserSeam final : public UserSeam
{
public:
    explicit QtUserSeam(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }
    QWidget *parent() const { return m_parent; }

    void message(const QString &title, const QString &text, Icon icon) override;
    bool askYesNo(const QString &title, const QString &text, Icon icon, bool defaultNo) override;
    std::optional<QString> askText(const QString &title, const QString &prompt,
                                   const QString &initial) override;
    std::optional<QString> openFileName(const QString &title, const QString &initialDirectory,
                                        const QList<FileFilter> &filters) override;
    bool openWithSystem(const QString &pathOrUrl) override;
    bool editTextFile(const QString &path, const QString &editorProgram,
                      std::function<void()> noProgram = {}) override;

    // "name (patterns)" entries joined by ";;", the file dialog's filter text.
    static QString filterText(const QList<FileFilter> &filters);
    // An address ("mailto:", "http:", "https:") becomes that URL; anything
    // else is a local file path.
    static QUrl systemUrl(const QString &pathOrUrl);

    // The owner of the next box: the active modal dialog, else the active
    // window, else the parent given.
    QWidget *boxParent() const;

private:
    // A parent that was destroyed meanwhile leaves the boxes without owner
    // instead of dangling.
    QPointer<QWidget> m_parent;
};

} // namespace kzm
