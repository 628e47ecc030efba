/*
 * Installs map files dropped on registered windows or picked in a file box. install() plans a
 * batch on a pool thread, planned() puts the questions to the user on this object's thread, the
 * pool then writes the files, and done() brings the offered maps up to date. m_busy stays set over
 * that whole path, and batches arriving meanwhile wait in m_waiting. Every way out of planned()
 * and done() must therefore go through next(), or the waiting batches would never start.
 */
#include "maps/ui/MapInstaller.h"

#include "launch/LaunchSettings.h"
#include "maps/MapCatalogue.h"
#include "maps/MapInstall.h"
#include "maps/MapPackages.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace kzm {

namespace {

const QString lineBreak = QStringLiteral("\r\n");

// Judges by the extension alone, in any letter case; the file is not opened here.
bool installable(const QString &path)
{
    for (const char *extension : {".bsp", ".pak", ".pk3", ".zip"})
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

MapInstaller::MapInstaller(MapCatalogue &catalogue, GameLocation &location, UserSeam &user,
                           const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_location(location), m_user(user), m_flavour(flavour)
{
    m_pool.setMaxThreadCount(1);
}

MapInstaller::~MapInstaller()
{
    // The jobs hand their results to this object, so it must outlive them. A result still queued
    // after that is dropped by Qt along with the object.
    m_pool.waitForDone();
}

void MapInstaller::acceptDrops(QWidget *window)
{
    if (!window)
        return;
    window->setAcceptDrops(true);
    // One filter on the application serves all the windows, so it is installed with the first of
    // them only.
    if (m_windows.isEmpty())
        QCoreApplication::instance()->installEventFilter(this);
    m_windows.append(window);
}

QStringList MapInstaller::droppedFiles(const QMimeData *data)
{
    QStringList files;
    bool any = false;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        files << path;
        // One installable file lets the whole drop through: a.bsp with readme.txt gives both
        // paths, readme.txt alone gives none. The plan then decides on each file.
        any = any || installable(path);
    }
    return any ? files : QStringList();
}

bool MapInstaller::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of the whole application, so all other types leave here at once.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // A drag over a child widget names the child as watched, hence the look-up by its window.
    if (!widget || !m_windows.contains(widget->window()))
        return false;
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast fits both types. Returning true
        // below keeps the widget under the pointer, such as a text field, from handling the drag
        // itself.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = droppedFiles(drop->mimeData());
        if (files.isEmpty())
            break;
        drop->acceptProposedAction();
        // The boxes wait until the drop has ended: the source's drag loop
        // must not be kept inside them.
        QTimer::singleShot(0, this, [this, files] { install(files); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MapInstaller::chooseAndInstall()
{
    const std::optional<QString> file = m_user.openFileName(
        QStringLiteral("Install Maps"), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        {{QStringLiteral("Maps and Packages (*.bsp *.pak *.pk3 *.zip)"),
          QStringLiteral("*.bsp *.pak *.pk3 *.zip")},
         {m_flavour.allFilesFilterName, m_flavour.allFilesFilterPattern}});
    if (file)
        install({*file});
}

void MapInstaller::install(const QStringList &files)
{
    // The batch is kept whole and gets its own plan and questions later.
    if (m_busy) {
        m_waiting.append(files);
        return;
    }
    m_busy = true;
    // The game directory is copied on the calling thread, so the job reads no member while it
    // runs; it uses this only as the receiver of the queued call. The flavour is held by reference
    // and must outlive the job.
    m_pool.start([this, files, game = m_location.directory(), &flavour = m_flavour] {
        mapinstall::Plan plan = mapinstall::plan(files, game, flavour);
        QMetaObject::invokeMethod(
            this, [this, plan = std::move(plan)]() mutable { planned(std::move(plan)); },
            Qt::QueuedConnection);
    });
}

void MapInstaller::next()
{
    // Cleared before the signal, so a slot of finished can start an install at once. In that case
    // the install() below finds the object busy and puts its batch back at the end of the queue.
    m_busy = false;
    emit finished();
    if (!m_waiting.isEmpty())
        install(m_waiting.takeFirst());
}

void MapInstaller::planned(mapinstall::Plan plan)
{
    const QString game = m_location.directory();
    if (plan.steps.empty()) {
        m_user.message(QStringLiteral("Maps not installed"),
                       QStringLiteral("Nothing was installed:") + lineBreak + plan.refused.join(lineBreak),
                       UserSeam::Icon::Warning);
        next();
        return;
    }

    QStringList lines{QStringLiteral("Install these files into %1?").arg(QDir::toNativeSeparators(game))};
    // The arg() taking several strings fills all places in one pass, so a file name that itself
    // holds "%2" is shown as it is.
    for (const mapinstall::Step &step : plan.steps)
        lines << QStringLiteral("    %1 to %2%3")
                     .arg(step.shownSource, step.shownTarget,
                          step.existing.isEmpty() ? QString()
                                                  : QStringLiteral(" (a file of that name is there)"));
    if (!plan.refused.isEmpty())
        lines << QString() << QStringLiteral("Refused, and nothing of them written:") << plan.refused;
    if (!plan.leftInArchives.isEmpty())
        lines << QString() << QStringLiteral("Left in the archive, as the game reads no such files:")
              << plan.leftInArchives;
    if (!m_user.askYesNo(QStringLiteral("Install Maps"), lines.join(lineBreak), UserSeam::Icon::Question,
                         false)) {
        next();
        return;
    }

    // All answers are gathered before the run, because boxes belong to the GUI thread and run()
    // works on the pool's. Steps with no existing file keep the replace value the plan gave them.
    for (mapinstall::Step &step : plan.steps) {
        if (step.existing.isEmpty())
            continue;
        step.replace = m_user.askYesNo(
            QStringLiteral("Replace File"),
            QStringLiteral(
                "%1 is there already. Replace it? The file there now is kept as %2.bak. No leaves it "
                "and skips the new one.")
                .arg(step.shownTarget, fileNameOf(step.target)),
            UserSeam::Icon::Question, true);
    }

    m_pool.start([this, plan = std::move(plan), &flavour = m_flavour] {
        mapinstall::Result result = mapinstall::run(plan, flavour);
        // The plan travels on with the result, as done() needs its steps to tell which maps came
        // from which file.
        QMetaObject::invokeMethod(
            this, [this, plan, result = std::move(result)] { done(plan, result); }, Qt::QueuedConnection);
    });
}

void MapInstaller::done(const mapinstall::Plan &plan, const mapinstall::Result &result)
{
    // The new maps offered at once: the loose ones by name, those in new
    // packages by listing the packages again (which reads the titles anew).
    QStringList chosenOrder;
    // Must come before the look-ups below: offeredAs() finds a packaged map only once it is
    // offered.
    if (!result.written.isEmpty())
        m_catalogue.addPackagedMaps();
    LaunchSettings &settings = m_catalogue.settings();
    const auto offeredAs = [&settings](const QString &name) -> QString {
        for (const QString &offered : settings.offered(FieldId::cmbMap))
            if (offered.compare(name, Qt::CaseInsensitive) == 0)
                return offered;
        return {};
    };
    // The game opens a loose map as spelled on POSIX: a map written under
    // another letter case than the file it replaced is offered and chosen as
    // written, and the old spelling, now only a backup, goes unless another
    // copy of the game's still holds it.
    const bool asSpelled = !m_flavour.isWindows();
    const auto offeredLoose = [&](const QString &name) -> QString {
        if (!asSpelled)
            return offeredAs(name);
        return settings.offered(FieldId::cmbMap).contains(name) ? name : QString();
    };
    for (const mapinstall::Step &step : plan.steps) {
        if (!asSpelled || step.kind != mapinstall::Step::Kind::Map || step.existing.isEmpty() ||
            !result.written.contains(step.shownTarget))
            continue;
        // If Arena.bsp was replaced by a map named arena, old is "Arena". It leaves the offered
        // names unless some file of the game still loads under that spelling.
        const QString old = QFileInfo(step.existing).completeBaseName();
        if (old != step.mapName && !m_catalogue.files().whichFileLoads(old)) {
            QStringList offered = settings.offered(FieldId::cmbMap);
            offered.removeAll(old);
            settings.setOffered(FieldId::cmbMap, offered);
        }
    }
    for (const QString &name : result.mapNames) {
        // With "Base1" offered and "base1" written, nothing is appended on Windows, while
        // elsewhere "base1" is added as a name of its own.
        if (offeredLoose(name).isEmpty())
            m_catalogue.append(name);
    }
    const MapPackageIndex &index = m_catalogue.files().packages();
    // Going through the steps gives the names in plan order, so the map chosen below comes from
    // the first written step that has an offered one.
    for (const mapinstall::Step &step : plan.steps) {
        if (!result.written.contains(step.shownTarget))
            continue;
        if (step.kind == mapinstall::Step::Kind::Map) {
            chosenOrder << offeredLoose(step.mapName);
            continue;
        }
        // Both paths are made absolute, so that a relative and an absolute form of the same file
        // match.
        const QString target = QFileInfo(step.target).absoluteFilePath();
        for (const PackagedMap &map : index.maps())
            if (QFileInfo(index.packages()[size_t(map.package)].path).absoluteFilePath() == target)
                chosenOrder << offeredAs(map.name);
    }
    // A name that is not offered came back empty. Left in, it could come first and blank the map
    // box.
    chosenOrder.removeAll(QString());
    if (!chosenOrder.isEmpty())
        settings.setText(FieldId::cmbMap, chosenOrder.first());
    // Sent even when no map name was found, for instance after a package without maps.
    if (!result.written.isEmpty())
        emit installed(chosenOrder);

    if (!result.failed.isEmpty())
        m_user.message(QStringLiteral("Maps not installed"),
                       QStringLiteral("These files could not be written, and were left as they were:") +
                           lineBreak + result.failed.join(lineBreak),
                       UserSeam::Icon::Critical);
    // Comes last, so the next batch starts only after this one's failures have been shown.
    next();
}

} // namespace kzm
