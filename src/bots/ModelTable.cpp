#include "bots/ModelTable.h"

#include "bots/BotsCfgNames.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

namespace kzm {

namespace {

const QString &noneText()
{
    static const QString none = QStringLiteral("None");
    return none;
}

// Text against a lower-case ASCII word, ignoring case as QString's
// comparison does; ASCII characters are folded inline, others by QChar.
bool equalsIgnoringCase(QStringView text, QLatin1StringView lowerWord)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t folded =
            c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) : text[i].toCaseFolded().unicode();
        if (folded != char16_t(uchar(lowerWord[i].toLatin1())))
            return false;
    }
    return true;
}

// Where the first "_i.pcx" of a name starts, ignoring case; -1 when none.
// Only an underscore can start it, so the case-folding comparison runs only
// there: a general case-insensitive search costs far more per name, and a
// large install lists tens of thousands of skins.
qsizetype indexOfSkinSuffix(QStringView name)
{
    static constexpr QLatin1StringView suffix("_i.pcx");
    for (qsizetype at = name.indexOf(u'_'); at >= 0 && at + suffix.size() <= name.size();
         at = name.indexOf(u'_', at + 1))
        if (equalsIgnoringCase(name.sliced(at, suffix.size()), suffix))
            return at;
    return -1;
}

} // namespace

SkinList::SkinList(const QStringList &names)
{
    // Room for exactly the names: the table keeps them for the whole run.
    qsizetype chars = 0;
    for (const QString &name : names)
        chars += name.size();
    m_names.reserve(chars);
    m_ends.reserve(names.size());
    for (const QString &name : names) {
        m_names += name;
        m_ends.append(qint32(m_names.size()));
    }
}

QStringList SkinList::toList() const
{
    QStringList names;
    names.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        names.append(at(i).toString());
    return names;
}

ModelListing buildModelTable(const QString &playersDirectory, const PlatformFlavour &flavour)
{
    ModelListing listing;
    QList<ModelEntry> &models = listing.models;
    // The folders are listed as they stand, so each is listed in turn
    // without being looked up again.
    const QString players = resolveForRead(playersDirectory, flavour);
    const QStringList folders =
        listEntriesAsSpelled(players, QStringLiteral("*"), EntryKind::VisibleDirectory);
    // The table offers only the names bots.cfg can hold, so no editor can
    // pick one that would make the file unreadable; the limits count what the
    // table takes.
    for (const QString &name : folders) {
        if (!fitsBotsCfg(name, BotsCfgField::Model))
            continue;
        if (models.size() < MaxModelFolders)
            models.append(ModelEntry{name, {}});
        else
            listing.leftOut << name;
    }
    for (ModelEntry &model : models) {
        // Each name cut at its suffix as the listing makes it.
        QStringList skins =
            listEntriesAsSpelled(players + QLatin1Char('/') + model.Folder, QStringLiteral("*_i.pcx"),
                                 EntryKind::Any, indexOfSkinSuffix);
        skins.removeIf([](const QString &skin) { return !fitsBotsCfg(skin, BotsCfgField::Skin); });
        for (qsizetype i = MaxSkins; i < skins.size(); ++i)
            listing.leftOut << model.Folder + QLatin1Char('/') + skins[i];
        if (skins.size() > MaxSkins)
            skins.resize(MaxSkins);
        model.Skins = SkinList(skins);
    }
    models.append(ModelEntry{noneText(), {}});
    return listing;
}

} // namespace kzm
