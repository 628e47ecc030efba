#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace kzm {

class MapPictures;

// Shows a map's picture in the tool tip of the widgets a player looks at
// while choosing a map, above the widget's own tip. Nothing the window lays
// out moves or changes size. A picture still being made shows the plain tip,
// and the picture in its place as soon as it is there, while the mouse stays.
class MapPictureTips final : public QObject
{
    Q_OBJECT

public:
    explicit MapPictureTips(MapPictures &pictures, QObject *parent = nullptr);

    // mapAt gives the map shown at a point of the widget (empty: none).
    using MapAt = std::function<QString(QPoint)>;
    void watch(QWidget *widget, MapAt mapAt);

    // The tip's rich text for a picture and a widget's own tip.
    static QString tipText(const QByteArray &png, QSize size, const QString &ownTip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureReady(const QString &mapName);
    bool show(QWidget *widget, const QString &mapName, QPoint globalPos);

    MapPictures &m_pictures;
    QHash<QObject *, MapAt> m_watched;
    // The tip waiting for its picture.
    QPointer<QWidget> m_waitingWidget;
    QString m_waitingMap;
};

} // namespace kzm
