#include "maps/RotationList.h"

#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

namespace kzm {

namespace mapslist {

QStringList parse(const QByteArray &bytes)
{
    QStringList entries;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end > start)
            entries << fromLocal8(bytes.mid(start, end - start));
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return entries;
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

QByteArray serialise(const QStringList &entries)
{
    return toLocal8(okText(entries) + QStringLiteral("\r\n"));
}

} // namespace mapslist

RotationListEditor::RotationListEditor(LaunchSettings &settings, GameLocation &location,
                                       const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_settings(settings), m_location(location), m_flavour(flavour)
{
}

void RotationListEditor::open()
{
    if (OpenMapsListRead()) {
        ParseMapsList();
        CloseMapsList();
    }
    LoadTotalMaps();
}

bool RotationListEditor::OpenMapsListRead()
{
    m_path = m_location.pathUnderGame({m_settings.text(FieldId::cmbGameDir), QStringLiteral("MAPS.TXT")});
    m_file.setFileName(resolveForRead(m_path, m_flavour));
    return m_file.open(QIODevice::ReadOnly);
}

void RotationListEditor::ParseMapsList()
{
    m_current += mapslist::parse(m_file.readAll());
    emit listsChanged();
}

bool RotationListEditor::CloseMapsList()
{
    if (!m_file.isOpen())
        return false;
    m_file.close();
    return m_file.error() == QFileDevice::NoError;
}

void RotationListEditor::LoadTotalMaps()
{
    for (const QString &name : m_settings.offered(FieldId::cmbMap)) {
        if (!name.isEmpty())
            m_total << name;
    }
    emit listsChanged();
}

bool RotationListEditor::WriteMapsList(const QString &text, QString *error)
{
    return writeFileAtomically(resolveForWrite(m_path, m_flavour), toLocal8(text + QStringLiteral("\r\n")),
                               error);
}

void RotationListEditor::selectCurrent(int row)
{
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
    int remembered = 0;
    if (m_totalSelection >= 0) {
        const QString map = m_total.at(m_totalSelection);
        if (m_currentSelection >= 0) {
            m_current.insert(m_currentSelection, map);
            remembered = m_currentSelection + 1;
        } else {
            m_current.append(map);
        }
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
    return WriteMapsList(mapslist::okText(m_current), error);
}

QString RotationListEditor::addToolTip() const
{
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
