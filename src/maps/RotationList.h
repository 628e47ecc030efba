#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

class GameLocation;
class LaunchSettings;
struct PlatformFlavour;

// MAPS.TXT, the bot mod's map rotation list: one map name per line.
namespace mapslist {
struct ReadList
{
    QStringList entries;
    TextEncoding encoding; // the file's, for writing it back
};
// Every non-empty line, whole and in order. Lines end in CR LF; a lone LF or
// CR (a file edited elsewhere) ends a line too.
ReadList parse(const QByteArray &bytes);
// What "Ok" builds: every non-empty entry followed by CR LF.
QString okText(const QStringList &entries);
// The file as written: the text above and then one more CR LF.
QByteArray serialise(const QStringList &entries, TextEncoding encoding);
// The first entry the encoding cannot hold, if any.
std::optional<QString> firstUnheldEntry(const QStringList &entries, TextEncoding encoding);
} // namespace mapslist

// The rotation list editor (frmMapsList) without its widgets: the list being
// edited (lstCurrentMapsList), the catalogue beside it (lstTotalMaps) and
// their selections. Created afresh at every opening.
class RotationListEditor final : public QObject
{
    Q_OBJECT

public:
    RotationListEditor(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour,
                       QObject *parent = nullptr);

    // The opening: read the file when it can be opened, then load the catalogue.
    void open();

    bool OpenMapsListRead();
    void ParseMapsList();
    bool CloseMapsList();
    void LoadTotalMaps();
    // Replaces the list file atomically with text + CR LF, keeping its old
    // content as MAPS.TXT.bak when that differs; false with the reason in
    // *error when either could not be written.
    bool WriteMapsList(const QString &text, QString *error = nullptr);

    // The path fixed at opening: <game>/<mod>/MAPS.TXT.
    const QString &path() const { return m_path; }
    // Why the list is there but was not read (a folder, a pipe, too large);
    // empty when it was read or is missing. "Ok" then writes nothing.
    const QString &readFault() const { return m_readFault; }

    const QStringList &currentMaps() const { return m_current; }
    const QStringList &totalMaps() const { return m_total; }
    int currentSelection() const { return m_currentSelection; } // -1: none
    int totalSelection() const { return m_totalSelection; }
    void selectCurrent(int row);
    void selectTotal(int row);

    // cmdAddMap: inserts the selected catalogue map before the selected entry,
    // or appends it, and moves both selections on for the next click.
    void add();
    // cmdRemMap: removes the selected entry; its successor takes the selection.
    void remove();
    // cmdClear.
    void clear();
    // cmdOk: writes the list in the encoding the file was read in; false with
    // the reason when an entry cannot be held in it or the write failed.
    bool ok(QString *error = nullptr);

    // The dynamic tool tips of cmdAddMap and cmdRemMap.
    QString addToolTip() const;
    QString removeToolTip() const;

signals:
    void listsChanged();

private:
    LaunchSettings &m_settings;
    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    QString m_path;
    QByteArray m_bytes; // as read, until parsed
    bool m_read = false;
    QString m_readFault;                         // why a list that is there could not be read
    TextEncoding m_encoding = newFileEncoding(); // until a file is read
    QStringList m_current;
    QStringList m_total;
    int m_currentSelection = -1;
    int m_totalSelection = -1;
};

} // namespace kzm
