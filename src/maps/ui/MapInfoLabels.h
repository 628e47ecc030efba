#pragma once

#include <QObject>

class QLabel;

namespace kzm {

class MapInfoView;

// Binds the General tab's map labels to the map info view: lblMapNames and
// lblMapNames2 show the title lines (a click shows them again), lblCTF shows
// the CTF marker, lblRoutes the route file status with its colour and, on
// mouse moves, its tool tip.
class MapInfoLabels final : public QObject
{
    Q_OBJECT

public:
    MapInfoLabels(MapInfoView &view, QLabel *mapNames, QLabel *mapNames2, QLabel *ctf, QLabel *routes,
                  QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();

    MapInfoView &m_view;
    QLabel *m_mapNames;
    QLabel *m_mapNames2;
    QLabel *m_ctf;
    QLabel *m_routes;
};

} // namespace kzm
