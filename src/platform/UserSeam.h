#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kzm {

// The one way the program talks to the user: every message box, question,
// input box, file-open dialog and "open with the system" goes through here, so
// the windows can be driven by a scripted double in tests.
class UserSeam
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    struct FileFilter
    {
        QString name;
        QString patterns; // blank-separated wildcards
    };

    virtual ~UserSeam() = default;

    // A box with an OK button.
    virtual void message(const QString &title, const QString &text, Icon icon) = 0;
    // A Yes/No question; true for Yes. defaultNo makes No the default button.
    virtual bool askYesNo(const QString &title, const QString &text, Icon icon, bool defaultNo) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> askText(const QString &title, const QString &prompt,
                                           const QString &initial) = 0;
    // The file-open dialog; the chosen full path, nothing when cancelled.
    virtual std::optional<QString> openFileName(const QString &title, const QString &initialDirectory,
                                                const QList<FileFilter> &filters) = 0;
    // Hands a file path or an address (mailto:, http:) to the system's handler.
    // False when nothing could be started for it (no handler is set up).
    virtual bool openWithSystem(const QString &pathOrUrl) = 0;
    // Opens a text file for editing: with the editor program given (started
    // with the path, not waited for), or the file's own handler when it is
    // empty. False when neither could be started. A handler that started but
    // found no program for the file tells so later, through noProgram.
    virtual bool editTextFile(const QString &path, const QString &editorProgram,
                              std::function<void()> noProgram = {}) = 0;
};

} // namespace kzm
