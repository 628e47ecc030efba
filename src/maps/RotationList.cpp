/*
 * Reads a rotation list into names, holds the lists while they are edited and writes them back.
 * open() fixes the path, reads and parses the file, then loads the catalogue beside it. ok()
 * checks the entries against the encoding remembered from the read and passes them to
 * WriteMapsList(), which refuses when the read left a fault. Both selections are row numbers or
 * -1, and add(), remove() and clear() keep them in step with the lists before they emit
 * listsChanged.
 */
#include "maps/RotationList.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextCodec.h"
#include "profile/GameLocation.h"

#include <utility>

namespace kzm {

namespace mapslist {

ReadList parse(const QByteArray &bytes)
{
    // Names keep the encoding of the file, so the names left alone are
    // written back byte for byte.
    const TextEncoding encoding = bytes.isEmpty() ? newFileEncoding() : encodingOf(bytes);
    QStringList entries;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    // For "q1", CR LF, LF, "q2" the first pass stops at 2, takes "q1" and steps over CR LF to 4.
    // The second pass finds an empty line there and adds nothing, and the third takes "q2" up to
    // the end of the bytes.
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end > start)
            entries << decodeText(QByteArrayView(bytes).sliced(start, end - start), encoding);
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return {entries, encoding};
}

QString okText(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries) {
        if (!entry.isEmpty())
            text += entry + QStringLiteral("\r\n");
    }
    return text;
}

// The entries "a" and "b" become "a", CR LF, "b", CR LF, CR LF; an empty list still gives one CR
// LF. WriteMapsList() adds the same closing CR LF itself, so the two must change together.
QByteArray serialise(const QStringList &entries, TextEncoding encoding)
{
    return encodeText(okText(entries) + QStringLiteral("\r\n"), encoding);
}

std::optional<QString> firstUnheldEntry(const QStringList &entries, TextEncoding encoding)
{
    for (const QString &entry : entries)
        if (!canHold(entry, encoding))
            return entry;
    return std::nullopt;
}

} // namespace mapslist

RotationListEditor::RotationListEditor(LaunchSettings &settings, GameLocation &location,
                                       const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_settings(settings), m_location(location), m_flavour(flavour)
{
}

void RotationListEditor::open()
{
    // Without a readable file the list stays empty and the encoding stays the one for new files.
    // The catalogue is loaded in either case.
    if (OpenMapsListRead()) {
        ParseMapsList();
        CloseMapsList();
    }
    LoadTotalMaps();
}

bool RotationListEditor::OpenMapsListRead()
{
    const QString &mod = m_settings.text(FieldId::cmbGameDir);
    m_path = m_location.pathUnderGame({mod, QStringLiteral("MAPS.TXT")});
    // Cleared before the early return, so that a refused mod folder cannot leave an earlier
    // success standing.
    m_read = false;
    if (const std::optional<QString> fault = modDirectoryFault(mod)) {
        m_readFault = *fault; // nothing outside the game's own folders is read or written
        return false;
    }
    // Bounded, and of a regular file only; a list that is there but cannot
    // be read is told, and never replaced.
    WholeFile file = readRegularFile(resolveForRead(m_path, m_flavour));
    // A missing file is no fault, so WriteMapsList() may create it. The reason kept for another
    // fault makes it refuse.
    m_readFault = file.fault == FileFault::Missing ? QString() : file.reason;
    m_bytes = std::move(file.bytes);
    m_read = file.ok();
    return m_read;
}

void RotationListEditor::ParseMapsList()
{
    // The entries are added to m_current, not put in its place. The exchange empties m_bytes, so a
    // second call without a new read adds no name but sets the encoding back to that of a new
    // file.
    mapslist::ReadList read = mapslist::parse(std::exchange(m_bytes, {}));
    m_current += read.entries;
    m_encoding = read.encoding;
    emit listsChanged();
}

bool RotationListEditor::CloseMapsList()
{
    m_bytes.clear();
    return std::exchange(m_read, false);
}

void RotationListEditor::LoadTotalMaps()
{
    // Appends without clearing, so a second call would list every name twice.
    for (const QString &name : m_settings.offered(FieldId::cmbMap)) {
        if (!name.isEmpty())
            m_total << name;
    }
    emit listsChanged();
}

bool RotationListEditor::WriteMapsList(const QString &text, QString *error)
{
    if (!m_readFault.isEmpty()) {
        if (error)
            *error = m_readFault;
        return false;
    }
    // A list the player wrote by hand survives as its backup.
    return replaceFileKeepingBackup(resolveForWrite(m_path, m_flavour),
                                    encodeText(text + QStringLiteral("\r\n"), m_encoding), m_flavour, error);
}

void RotationListEditor::selectCurrent(int row)
{
    // A row outside the list becomes -1. add() and remove() lean on this when they pass a row that
    // may no longer exist.
    m_currentSelection = (row >= 0 && row < m_current.size()) ? row : -1;
}

void RotationListEditor::selectTotal(int row)
{
    m_totalSelection = (row >= 0 && row < m_total.size()) ? row : -1;
}

void RotationListEditor::add()
{
    if (m_total.isEmpty())
        return;
    // With entries a, b and b selected, adding x gives a, x, b and selects row 2, which is b
    // again, so repeated clicks insert in catalogue order. After an append the row stays 0 and the
    // first entry is selected.
    int remembered = 0;
    if (m_totalSelection >= 0) {
        const QString map = m_total.at(m_totalSelection);
        if (m_currentSelection >= 0) {
            m_current.insert(m_currentSelection, map);
            remembered = m_currentSelection + 1;
        } else {
            m_current.append(map);
        }
        // On the last catalogue row the selection stays, and a further click adds that map again.
        if (m_totalSelection + 1 < m_total.size())
            ++m_totalSelection;
    }
    selectCurrent(remembered);
    emit listsChanged();
}

void RotationListEditor::remove()
{
    if (m_current.isEmpty() || m_currentSelection < 0)
        return;
    m_current.removeAt(m_currentSelection);
    // Removing b from a, b, c leaves row 1 on c. Removing the last entry leaves the row past the
    // end, which becomes -1.
    selectCurrent(m_currentSelection);
    emit listsChanged();
}

void RotationListEditor::clear()
{
    m_current.clear();
    m_currentSelection = -1;
    emit listsChanged();
}

bool RotationListEditor::ok(QString *error)
{
    // A name the file's encoding has no bytes for is refused before the file
    // is touched.
    if (const auto unheld = mapslist::firstUnheldEntry(m_current, m_encoding)) {
        if (error)
            *error = unheldTextMessage(*unheld, QStringLiteral("MAPS.TXT"), m_encoding);
        return false;
    }
    return WriteMapsList(mapslist::okText(m_current), error);
}

QString RotationListEditor::addToolTip() const
{
    // The at() calls here need selections that are -1 or inside their list, so code that shortens
    // a list must correct its selection too.
    const QString map = m_totalSelection >= 0 ? m_total.at(m_totalSelection) : QString();
    if (m_totalSelection >= 0 && m_currentSelection >= 0)
        return QStringLiteral("Add ") + map + QStringLiteral(" before ") + m_current.at(m_currentSelection) +
               QStringLiteral(" in maps list.");
    return QStringLiteral("Add ") + map + QStringLiteral(" map to maps list.");
}

QString RotationListEditor::removeToolTip() const
{
    const QString entry = m_currentSelection >= 0 ? m_current.at(m_currentSelection) : QString();
    return QStringLiteral("Remove ") + entry + QStringLiteral(" map from the maps list.");
}

} // namespace kzm
