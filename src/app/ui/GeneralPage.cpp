#include "app/ui/GeneralPage.h"

#include "platform/ui/WholeCaption.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace kzm {

namespace {

using Kind = Placement::Kind;

const Placement kPlacements[] = {
    // "No Route File Found" needs the frame a little wider than its map box,
    // and the buttons beside it a little narrower.
    {Kind::Group, "fraMap", "fraGeneralTab", "Map", 4, 0, 188, 88},
    {Kind::Field, "cmbMap", "fraMap", nullptr, 8, 17, 164, 22},
    {Kind::Label, "lblMapNames", "fraMap", "", 8, 40, 174, 14, "Name of the map in the map drop down box."},
    {Kind::Label, "lblMapNames2", "fraMap", "", 8, 54, 174, 14},
    {Kind::Label, "lblCTF", "fraMap", "  CTF Map!", 8, 69, 64, 14,
     "The map currently listed in the map box is a known CTF map."},
    {Kind::Label, "lblRoutes", "fraMap", "", 72, 69, 110, 14},
    {Kind::Button, "cmdAddRemMaps", "fraGeneralTab", "Maps...", 196, 6, 92, 24, "Add or Remove Maps"},
    {Kind::Button, "cmdEditMapsList", "fraGeneralTab", "Edit Maps List", 196, 34, 92, 24,
     "Edit the Maps List"},
    {Kind::Field, "chkRandMaps", "fraGeneralTab", nullptr, 6, 90, 200, 19,
     "Random Map progression of maps in the maps list."},
    {Kind::Group, "fraFragLimit", "fraGeneralTab", "Frag Limit", 4, 112, 92, 46},
    {Kind::Field, "cmbFragL", "fraFragLimit", nullptr, 8, 18, 76, 22, "Sets the fraglimit."},
    {Kind::Group, "fraTimeLimit", "fraGeneralTab", "Time Limit", 100, 112, 92, 46},
    {Kind::Field, "cmbTimeL", "fraTimeLimit", nullptr, 8, 18, 76, 22, "Sets the timelimit."},
    {Kind::Group, "fraCaptureLimit", "fraGeneralTab", "Capture Limit", 196, 112, 92, 46},
    {Kind::Field, "cmbCaptureL", "fraCaptureLimit", nullptr, 8, 18, 76, 22,
     "Sets the flag capturelimit for CTF games."},
    {Kind::Label, "lblAddAConfig", "fraGeneralTab", "Add a config file", 6, 162, 138, 14},
    {Kind::Field, "cmbConfigFiles", "fraGeneralTab", nullptr, 6, 176, 138, 22,
     "Extra configuration file to be loaded with game."},
    {Kind::Label, "lblMaxClients", "fraGeneralTab", "Max Clients", 150, 162, 138, 14},
    {Kind::Field, "cmbMaxCli", "fraGeneralTab", nullptr, 150, 176, 64, 22,
     "Sets the maximum number of players that you can have."},
    {Kind::Label, "lblFreeClients", "fraGeneralTab", "Free Clients", 6, 200, 138, 14},
    {Kind::Field, "cmbSetBotFreCli", "fraGeneralTab", nullptr, 6, 214, 64, 22,
     "Specifies the number of client positions to keep open."},
    {Kind::Label, "lblClientSideLag", "fraGeneralTab", "Client Side Lag 1-1000", 150, 200, 138, 14},
    {Kind::Field, "txtCliLag", "fraGeneralTab", nullptr, 150, 214, 64, 22, "Adds latency to your controls."},
};

} // namespace

GeneralPage::GeneralPage(FieldBinder &fields, QWidget *parent)
    : LaunchPage(Tab::General, "fraGeneralTab", placements(), fields, parent)
{
    m_mapNames = placed<QLabel>("lblMapNames");
    m_mapNames2 = placed<QLabel>("lblMapNames2");
    m_ctf = placed<QLabel>("lblCTF");
    m_routes = placed<QLabel>("lblRoutes");
    QPalette red = m_ctf->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ctf->setPalette(red);
    m_ctf->hide();
    m_routes->setMouseTracking(true);
    for (QLabel *label : {m_mapNames, m_mapNames2, m_routes})
        label->installEventFilter(this);
    connect(placed<QPushButton>("cmdAddRemMaps"), &QPushButton::clicked, this,
            &GeneralPage::addRemoveMapsRequested);
    connect(placed<QPushButton>("cmdEditMapsList"), &QPushButton::clicked, this,
            &GeneralPage::mapsListRequested);
}

std::span<const Placement> GeneralPage::placements()
{
    return kPlacements;
}

void GeneralPage::setMapTitles(const QString &first, const QString &second)
{
    setWholeCaption(m_mapNames, first);
    setWholeCaption(m_mapNames2, second);
}

void GeneralPage::setCtfMarkerVisible(bool visible)
{
    m_ctf->setVisible(visible);
}

void GeneralPage::setRoutes(const QString &caption, const QColor &colour)
{
    m_routes->setText(caption);
    QPalette pal = m_routes->palette();
    pal.setColor(QPalette::WindowText, colour);
    m_routes->setPalette(pal);
}

void GeneralPage::setRoutesToolTip(const QString &text)
{
    m_routes->setToolTip(text);
}

bool GeneralPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && watched == m_routes)
        emit routesHovered();
    else if (event->type() == QEvent::MouseButtonRelease && (watched == m_mapNames || watched == m_mapNames2))
        emit mapNamesClicked();
    return LaunchPage::eventFilter(watched, event);
}

} // namespace kzm
