/*
 * Lays out the General tab from tables and turns what happens on it into signals. The tables give
 * the place, tip, caption partner and view item of each control by its name; layout() bundles them
 * and the constructor hands them to LaunchPage. The constructor then looks up labels and buttons
 * by the same names, so a renamed entry must be renamed in every table and lookup. The setters
 * bring titles, marker and routes in from outside, while button clicks and the event filter send
 * the user's actions out.
 */
#include "app/ui/GeneralPage.h"

#include "platform/ui/ReadableColours.h"
#include "platform/ui/WholeCaption.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// "No Route File Found" needs the frame a little wider than its map box, and
// the buttons beside it a little narrower.
const Placement kPlacements[] = {
    {Kind::Group, "fraMap", "fraGeneralTab", "Map", 4, 0, 188, 88},
    {Kind::Field, "cmbMap", "fraMap", nullptr, 8, 17, 164, 22},
    {Kind::Label, "lblMapNames", "fraMap", "", 8, 40, 174, 14},
    {Kind::Label, "lblMapNames2", "fraMap", "", 8, 54, 174, 14},
    {Kind::Label, "lblCTF", "fraMap", "  CTF Map!", 8, 69, 64, 14},
    {Kind::Label, "lblRoutes", "fraMap", "", 72, 69, 110, 14},
    {Kind::Button, "cmdAddRemMaps", "fraGeneralTab", "&Maps...", 196, 6, 92, 24},
    {Kind::Button, "cmdEditMapsList", "fraGeneralTab", "Edit Maps &List", 196, 34, 92, 24},
    {Kind::Field, "chkRandMaps", "fraGeneralTab", nullptr, 6, 90, 200, 19},
    {Kind::Group, "fraFragLimit", "fraGeneralTab", "Frag Limit", 4, 112, 92, 46},
    {Kind::Field, "cmbFragL", "fraFragLimit", nullptr, 8, 18, 76, 22},
    {Kind::Group, "fraTimeLimit", "fraGeneralTab", "Time Limit", 100, 112, 92, 46},
    {Kind::Field, "cmbTimeL", "fraTimeLimit", nullptr, 8, 18, 76, 22},
    {Kind::Group, "fraCaptureLimit", "fraGeneralTab", "Capture Limit", 196, 112, 92, 46},
    {Kind::Field, "cmbCaptureL", "fraCaptureLimit", nullptr, 8, 18, 76, 22},
    {Kind::Label, "lblAddAConfig", "fraGeneralTab", "Add a config file", 6, 162, 138, 14},
    {Kind::Field, "cmbConfigFiles", "fraGeneralTab", nullptr, 6, 176, 138, 22},
    {Kind::Label, "lblMaxClients", "fraGeneralTab", "Max Clients", 150, 162, 138, 14},
    {Kind::Field, "cmbMaxCli", "fraGeneralTab", nullptr, 150, 176, 64, 22},
    {Kind::Label, "lblFreeClients", "fraGeneralTab", "Free Clients", 6, 200, 138, 14},
    {Kind::Field, "cmbSetBotFreCli", "fraGeneralTab", nullptr, 6, 214, 64, 22},
    {Kind::Label, "lblClientSideLag", "fraGeneralTab", "Client Side Lag 1-1000", 150, 200, 138, 14},
    {Kind::Field, "txtCliLag", "fraGeneralTab", nullptr, 150, 214, 64, 22},
};

// lblRoutes has no entry, as its tip changes with the map and comes through setRoutesToolTip().
const ToolTip kToolTips[] = {
    {"lblMapNames", "Name of the map in the map drop down box."},
    {"lblCTF", "The map currently listed in the map box is a known CTF map."},
    {"cmdAddRemMaps", "Add or Remove Maps"},
    {"cmdEditMapsList", "Edit the Maps List"},
    {"chkRandMaps", "Random Map progression of maps in the maps list."},
    {"cmbFragL", "Sets the fraglimit."},
    {"cmbTimeL", "Sets the timelimit."},
    {"cmbCaptureL", "Sets the flag capturelimit for CTF games."},
    {"cmbConfigFiles", "Extra configuration file to be loaded with game."},
    {"cmbMaxCli", "Sets the maximum number of players that you can have."},
    {"cmbSetBotFreCli", "Specifies the number of client positions to keep open."},
    {"txtCliLag", "Adds latency to your controls."},
};

// Pairs a caption with the field directly below it: lblMaxClients starts at 162 and is 14 high, so
// it ends at 176, where cmbMaxCli begins. The limits need no pair, as their group boxes carry the
// caption.
const Buddy kBuddies[] = {
    {"lblAddAConfig", "cmbConfigFiles"},
    {"lblMaxClients", "cmbMaxCli"},
    {"lblFreeClients", "cmbSetBotFreCli"},
    {"lblClientSideLag", "txtCliLag"},
};

// The item is tied to the whole group, not to cmbCaptureL alone, so frame and list stay together.
const ViewPlace kViewPlaces[] = {
    {LaunchViewState::Item::CaptureLimitFrame, "fraCaptureLimit"},
};

} // namespace

// The base is constructed before the members, so the labels exist by the time placed() looks them
// up.
GeneralPage::GeneralPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent)
    : LaunchPage("fraGeneralTab", layout(), fields, view, stretch, parent),
      m_mapNames(placed<QLabel>("lblMapNames")), m_mapNames2(placed<QLabel>("lblMapNames2")),
      m_ctf(placed<QLabel>("lblCTF")), m_routes(placed<QLabel>("lblRoutes"))
{
    setReadableColour(m_ctf, QPalette::WindowText, QPalette::Window, Qt::red);
    // Stays hidden until setCtfMarkerVisible() shows it.
    m_ctf->hide();
    // Without tracking, Qt sends move events only while a button is held, and plain hovering would
    // go unnoticed.
    m_routes->setMouseTracking(true);
    // QLabel has no signal for a click or a hover, so eventFilter() watches these three.
    for (QLabel *label : {m_mapNames, m_mapNames2, m_routes})
        label->installEventFilter(this);
    connect(placed<QPushButton>("cmdAddRemMaps"), &QPushButton::clicked, this,
            &GeneralPage::addRemoveMapsRequested);
    connect(placed<QPushButton>("cmdEditMapsList"), &QPushButton::clicked, this,
            &GeneralPage::mapsListRequested);
}

const PageLayout &GeneralPage::layout()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every page.
    static const PageLayout page{kPlacements, kToolTips, kBuddies, kViewPlaces};
    return page;
}

void GeneralPage::setMapTitles(const QString &first, const QString &second)
{
    // The text equals the tip of lblMapNames in kToolTips; change both together.
    setTitleCaptions(m_mapNames, m_mapNames2, first, second,
                     QStringLiteral("Name of the map in the map drop down box."));
}

void GeneralPage::setCtfMarkerVisible(bool visible)
{
    m_ctf->setVisible(visible);
}

void GeneralPage::setRoutes(const QString &caption, const QColor &colour)
{
    m_routes->setText(caption);
    // Set with every caption, so the colour of the previous one never lingers.
    setReadableColour(m_routes, QPalette::WindowText, QPalette::Window, colour);
}

void GeneralPage::setRoutesToolTip(const QString &text)
{
    m_routes->setToolTip(text);
}

bool GeneralPage::eventFilter(QObject *watched, QEvent *event)
{
    // A title click counts on release, with any mouse button.
    if (event->type() == QEvent::MouseMove && watched == m_routes)
        emit routesHovered();
    else if (event->type() == QEvent::MouseButtonRelease && (watched == m_mapNames || watched == m_mapNames2))
        emit mapNamesClicked();
    // The event is only observed here; the base decides whether it goes on to the label.
    return LaunchPage::eventFilter(watched, event);
}

} // namespace kzm
