/*
 * Joins the program directory and the separator into full file paths, without checking that the
 * files exist.
 */
#include "profile/SettingsLocation.h"

namespace kzm {

SettingsLocation::SettingsLocation(QString programDirectory, QChar separator)
    : m_programDirectory(std::move(programDirectory)), m_separator(separator)
{
    // Needs m_programDirectory and m_separator, already set by the initializer list.
    pointAtProfile();
}

QString SettingsLocation::profileFilePath() const
{
    return m_programDirectory + m_separator + QStringLiteral("kzm.ini");
}

QString SettingsLocation::setFilePath(const QString &name) const
{
    return m_programDirectory + m_separator + name + QStringLiteral(".kzm");
}

} // namespace kzm
