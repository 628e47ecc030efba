/*
 * Builds the files, directories and links that existence tests are run against, and answers what
 * the file system here can do. entryCases gives the table of cases, and makeEntry puts one of them
 * on disk through the tree builder and returns where it lies.
 */
#include "EntryKinds.h"

#include "GameTreeBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kzm::test {

bool fileSystemIgnoresCase()
{
    // Probed once per process: a file made as "case" is looked up as "CASE". If the probe cannot
    // be made, the answer is false.
    static const bool ignores = [] {
        QTemporaryDir dir;
        QFile probe(dir.filePath(QStringLiteral("case")));
        return probe.open(QIODevice::WriteOnly) && QFileInfo::exists(dir.filePath(QStringLiteral("CASE")));
    }();
    return ignores;
}

bool fileSystemCanName(const QString &name)
{
#ifdef Q_OS_WIN
    for (QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
#endif
    return !name.isEmpty();
}

QStringList nameableHere(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (fileSystemCanName(name))
            kept << name;
    return kept;
}

bool sameEntryPath(const QString &a, const QString &b)
{
    return QString::compare(a, b, fileSystemIgnoresCase() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

const std::vector<EntryCase> &entryCases()
{
    static const std::vector<EntryCase> all = {
        {"File", EntryKind::File, false},
        {"Directory", EntryKind::Directory, false},
        {"LinkToFile", EntryKind::LinkToFile, false},
        {"LinkToDirectory", EntryKind::LinkToDirectory, false},
        {"DanglingLink", EntryKind::DanglingLink, false},
        {"FileInOtherCase", EntryKind::File, true},
        {"DirectoryInOtherCase", EntryKind::Directory, true},
        {"LinkToFileInOtherCase", EntryKind::LinkToFile, true},
        {"LinkToDirectoryInOtherCase", EntryKind::LinkToDirectory, true},
        {"DanglingLinkInOtherCase", EntryKind::DanglingLink, true},
    };
    // Without links, four of the ten rows remain: file and directory, in both spellings.
    static const std::vector<EntryCase> cases = [] {
        std::vector<EntryCase> made;
        for (const EntryCase &c : all)
            if (kCanMakeLinks || !c.isLink())
                made.push_back(c);
        return made;
    }();
    return cases;
}

// GoogleTest needs these names unique and without blanks, which the labels must keep to.
std::string entryCaseName(const ::testing::TestParamInfo<EntryCase> &info)
{
    return info.param.label;
}

QString otherCaseOf(const QString &name)
{
    // "bots.cfg" becomes "BOTS.CFG" and "Bots.cfg" becomes "bots.cfg"; a name without letters
    // comes back unchanged.
    return name == name.toLower() ? name.toUpper() : name.toLower();
}

MadeEntry makeEntry(GameTreeBuilder &tree, const QString &relative, const EntryCase &entry,
                    const QByteArray &bytes)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    // Without a slash lastIndexOf gives -1, so the folder is empty and the name is the whole path.
    const QString folder = relative.left(slash + 1);
    const QString name = relative.mid(slash + 1);
    const QString onDisk = folder + (entry.otherCase ? otherCaseOf(name) : name);
    // Slashes are flattened, so "a/b.cfg" gets the target "targets/a_b.cfg".
    const QString target =
        QStringLiteral("targets/") + QString(onDisk).replace(QLatin1Char('/'), QLatin1Char('_'));

    MadeEntry made{tree.path(onDisk), QString()};
    switch (entry.kind) {
    case EntryKind::File:
        tree.addFile(onDisk, bytes);
        made.fileBehind = made.path;
        break;
    case EntryKind::Directory:
        tree.addDirectory(onDisk);
        break;
    case EntryKind::LinkToFile:
        tree.addFile(target, bytes);
        made.fileBehind = tree.path(target);
        break;
    case EntryKind::LinkToDirectory:
        tree.addDirectory(target);
        break;
    case EntryKind::DanglingLink:
        // Only the folder is made, so the link's target does not exist.
        tree.addDirectory(QStringLiteral("targets"));
        break;
    }
    if (entry.isLink()) {
        // QFile::link does not create the folder the link goes into.
        if (!folder.isEmpty())
            tree.addDirectory(folder);
        EXPECT_TRUE(QFile::link(tree.path(target), made.path)) << made.path.toStdString();
        EXPECT_EQ(QFileInfo(made.path).isSymLink(), true);
    }
    return made;
}

} // namespace kzm::test
