/*
 * Plays the user in tests: each box is recorded, then answered from the front of a queue filled
 * beforehand. Yes/no answers, texts and file names have separate queues, so their order matters
 * only within a kind. Openings go to a list of their own and leave no box.
 */
#include "ScriptedUserSeam.h"

namespace kzm::test {

// The hook runs before the caller looks at its queue, so it acts while the box is, in effect,
// still open.
void ScriptedUserSeam::record(Box box)
{
    m_boxes.append(box);
    if (m_hook)
        m_hook(m_boxes.back());
}

void ScriptedUserSeam::message(const QString &title, const QString &text, Icon icon)
{
    record({Kind::Message, title, text, icon, false, {}, {}});
}

bool ScriptedUserSeam::askYesNo(const QString &title, const QString &text, Icon icon, bool defaultNo)
{
    record({Kind::Question, title, text, icon, defaultNo, {}, {}});
    // With no answer queued the result is no, whatever defaultNo says; that is only recorded.
    if (m_answers.empty())
        return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

std::optional<QString> ScriptedUserSeam::askText(const QString &title, const QString &prompt,
                                                 const QString &initial)
{
    record({Kind::Input, title, prompt, Icon::None, false, initial, {}});
    if (m_texts.empty())
        return std::nullopt;
    auto t = m_texts.front();
    m_texts.pop_front();
    return t;
}

std::optional<QString> ScriptedUserSeam::openFileName(const QString &title, const QString &initialDirectory,
                                                      const QList<FileFilter> &filters)
{
    record({Kind::FileOpen, title, {}, Icon::None, false, initialDirectory, filters});
    if (m_files.empty())
        return std::nullopt;
    auto f = m_files.front();
    m_files.pop_front();
    return f;
}

bool ScriptedUserSeam::openWithSystem(const QString &pathOrUrl)
{
    m_opened.append(pathOrUrl);
    return !m_failOpenings;
}

bool ScriptedUserSeam::editTextFile(const QString &path, const QString &editorProgram,
                                    std::function<void()> noProgram)
{
    // Program and path are joined by one blank, without quotes: "ed" and "/a/b.cfg" give "ed
    // /a/b.cfg".
    m_opened.append(editorProgram.isEmpty() ? path : editorProgram + QLatin1Char(' ') + path);
    if (m_failOpenings)
        return false;
    // The callback runs before this returns, and the result is still true; a failed opening above
    // never reaches it.
    if (m_findNoProgram && noProgram)
        noProgram();
    return true;
}

QStringList ScriptedUserSeam::titles() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        out << b.title;
    return out;
}

} // namespace kzm::test
