#pragma once

#include "platform/UserSeam.h"
#include "QtPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace kzm::test {

// A user that never blocks: records every box and answers from queues.
// Unscripted questions answer No, input boxes and file dialogs are cancelled.
class ScriptedUserSeam final : public UserSeam
{
public:
    enum class Kind { Message, Question, Input, FileOpen };

    struct Box
    {
        Kind kind;
        QString title;
        QString text;
        Icon icon = Icon::None;
        bool defaultNo = false;
        QString initial;                 // input boxes: the offered text; file dialogs: the directory
        QList<FileFilter> filters;       // file dialogs
    };

    void message(const QString &title, const QString &text, Icon icon) override;
    bool askYesNo(const QString &title, const QString &text, Icon icon, bool defaultNo) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial) override;
    std::optional<QString> openFileName(const QString &title, const QString &initialDirectory,
                                        const QList<FileFilter> &filters) override;
    bool openWithSystem(const QString &pathOrUrl) override;
    // Recorded in opened() as the command it would run: "notepad.exe <path>",
    // or the path alone for the file's own handler.
    bool editTextFile(const QString &path, const QString &editorProgram,
                      std::function<void()> noProgram = {}) override;
    // The next openings answer that nothing could open them (recorded still).
    void failOpenings(bool fail) { m_failOpenings = fail; }
    // The next file openings start the handler, which then finds no program.
    void findNoProgram(bool none) { m_findNoProgram = none; }

    void answerYes() { m_answers.push_back(true); }
    void answerNo() { m_answers.push_back(false); }
    void answerText(std::optional<QString> text) { m_texts.push_back(std::move(text)); }
    void answerFile(std::optional<QString> path) { m_files.push_back(std::move(path)); }
    // Runs when a box is shown (after it is recorded), e.g. to act while a modal box is "open".
    void onBox(std::function<void(const Box &)> hook) { m_hook = std::move(hook); }

    const QList<Box> &boxes() const { return m_boxes; }
    QStringList titles() const;
    const QStringList &opened() const { return m_opened; }
    void clear() { m_boxes.clear(); m_opened.clear(); }

private:
    void record(Box box);

    QList<Box> m_boxes;
    QStringList m_opened;
    std::deque<bool> m_answers;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<QString>> m_files;
    std::function<void(const Box &)> m_hook;
    bool m_failOpenings = false;
    bool m_findNoProgram = false;
};

} // namespace kzm::test
