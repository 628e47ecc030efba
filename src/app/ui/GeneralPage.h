#pragma once

#include "app/ui/LaunchPage.h"

class QColor;
class QLabel;

namespace kzm {

// The General tab: the map with its titles and markers, the limits, a config
// file and the clients.
class GeneralPage final : public LaunchPage
{
    Q_OBJECT

public:
    GeneralPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent);

    static const PageLayout &layout();

    QLabel *mapNamesLabel() const { return m_mapNames; }
    QLabel *mapNames2Label() const { return m_mapNames2; }
    QLabel *ctfLabel() const { return m_ctf; }
    QLabel *routesLabel() const { return m_routes; }
    void setMapTitles(const QString &first, const QString &second);
    void setCtfMarkerVisible(bool visible);
    void setRoutes(const QString &caption, const QColor &colour);
    void setRoutesToolTip(const QString &text);

signals:
    void addRemoveMapsRequested();
    void mapsListRequested();
    // A click on one of the map title labels.
    void mapNamesClicked();
    // The mouse moved over lblRoutes.
    void routesHovered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_mapNames;
    QLabel *m_mapNames2;
    QLabel *m_ctf;
    QLabel *m_routes;
};

} // namespace kzm
