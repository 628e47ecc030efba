/*
 * Builds a modal about box in its constructor and then leaves the rest to events. The two links
 * are plain labels: makeLink() routes their events through the dialog's eventFilter(), which
 * underlines them and passes clicks and keys to openLink(). The underline is kept nowhere but in
 * each label's font. The filter turns it on, and the dialog's own mouseMoveEvent() turns it off
 * once the mouse is back over the background, so the two have to be changed together.
 */
#include "app/ui/AboutDialog.h"

#include "app/BuildInfo.h"
#include "app/ui/Artwork.h"
#include "platform/UserSeam.h"
#include "platform/ui/ReadableColours.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzm {
namespace {

const QString kCredit = QStringLiteral("the KZM developers");

} // namespace

// Holds the UserSeam by reference, so it must outlive the dialog. The widgets are all children of
// the dialog and are deleted with it.
AboutDialog::AboutDialog(UserSeam &user, QWidget *parent) : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("frmAboutKZM"));
    setWindowTitle(QStringLiteral("About K.Z.M. "));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowIcon(programIcon());

    // Light grey under a light palette; a dark desktop's own colours under a
    // dark one, where the grey would be a bright patch.
    if (!isDarkPalette(palette())) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
    }
    setAutoFillBackground(true);
    // Set on the dialog so that the labels and the button inherit it; only the version label takes
    // a larger copy, at 18 points.
    QFont bold = font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);
    // The background removes the links' underline as the mouse passes over it.
    setMouseTracking(true);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(logoPixmap(QSize(160, 200)));
    logo->setToolTip(QStringLiteral("Logo by ") + kCredit);
    logo->setMouseTracking(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(iconPixmap(32));

    auto *version = new QLabel(versionCaption(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont big = bold;
    big.setPointSize(18);
    version->setFont(big);

    // Makes one wrapped paragraph. Mouse tracking makes a label receive moves with no button held;
    // it ignores them, so they go on to the dialog, which clears the links' underline there as
    // well.
    auto text = [this](const char *name, const QString &caption) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        label->setMouseTracking(true);
        return label;
    };
    const QString email = QString::fromUtf8(build::authorEmail);
    QLabel *purpose =
        text("lblPurpose", QStringLiteral("This launcher is made to be used with the Tarvex bot. "
                                          "Please send fault reports to the author."));
    QLabel *editorCredit =
        text("lblBotEditorCredit", QStringLiteral("Bot editor by ") + kCredit + QLatin1Char('.'));
    QLabel *flagsCredit =
        text("lblDMFlagsCredit", QStringLiteral("Deathmatch flags code by ") + kCredit + QLatin1Char('.'));
    QLabel *logoCredit = text("lblLogoCredit", QStringLiteral("Logo by ") + kCredit + QStringLiteral(" (") +
                                                   email + QLatin1Char(')'));
    QLabel *settingsPlace = text("lblSettingsPlace", settingsPlaceText());
    m_email = makeLink("lblEmailMe", email);
    m_homePage = makeLink("lblHomePageURL", QString::fromUtf8(build::homePageUrl));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Ok"));
    // As the default button, OK takes Enter from the whole dialog, except where a focused link
    // handles the key first in eventFilter().
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *heading = new QHBoxLayout;
    heading->addWidget(icon);
    heading->addWidget(version, 1);

    auto *right = new QVBoxLayout;
    right->addLayout(heading);
    right->addWidget(purpose);
    right->addWidget(editorCredit);
    right->addWidget(flagsCredit);
    right->addWidget(logoCredit);
    right->addWidget(settingsPlace);
    right->addSpacing(6);
    right->addWidget(m_email);
    right->addWidget(m_homePage);
    right->addStretch(1);
    right->addWidget(ok, 0, Qt::AlignRight);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignTop);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A fixed-size layout does not ask wrapped labels for their height, so they are given it.
    for (QLabel *label : {purpose, editorCredit, flagsCredit, logoCredit, settingsPlace}) {
        label->setFixedWidth(230);
        // Measured at the same 230 pixels as the fixed width and with the font set above. A text
        // or font changed after this point would need its height worked out again.
        label->setFixedHeight(label->heightForWidth(230));
    }
}

// The text is chosen when the program is built and looks nothing up, so it has to be kept in step
// with the code that really picks the place.
QString AboutDialog::settingsPlaceText()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Settings are kept beside kzm.exe where KZM can write there (a portable copy), "
                          "otherwise in %APPDATA%\\KZM.");
#else
    return QStringLiteral("Settings are kept in ~/.config/kzm, or beside the program where a kzm.ini "
                          "is already there (a portable copy).");
#endif
}

// A version of "1.2", for example, gives "K.Z.M.  v1.2", with two spaces before the v.
QString AboutDialog::versionCaption()
{
    return QStringLiteral("K.Z.M.  v") + QString::fromUtf8(build::version);
}

// The text serves both as the caption and as the address that openLink() reads back, so a
// friendlier caption would break the link.
QLabel *AboutDialog::makeLink(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    setReadableColour(label, QPalette::WindowText, QPalette::Window, Qt::blue);
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    // Reached by Tab and followed by Enter or Space, as a link in a browser.
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    label->installEventFilter(this);
    return label;
}

void AboutDialog::setUnderlined(QLabel *label, bool on)
{
    QFont f = label->font();
    // Mouse moves call this again and again; leaving early spares a font change, and the layout
    // and repaint that follow it, when nothing differs.
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    label->setFont(f);
}

void AboutDialog::openLink(QLabel *label)
{
    // The e-mail label shows a bare address and needs the mailto: scheme put before it; the home
    // page's text is passed on as it stands.
    const QString address = label == m_email ? QStringLiteral("mailto:") + m_email->text() : m_homePage->text();
    // A false result is the only sign of failure, and the user is then told which address could
    // not be opened.
    if (!m_user.openWithSystem(address))
        m_user.message(QStringLiteral("Cannot open address"),
                       QStringLiteral("KZM cannot open %1: no program is set up on this computer to open it.")
                           .arg(address),
                       UserSeam::Icon::Warning);
}

// Acts only on the two links. Cases that break let the label handle the event too, while those
// that return true end it here.
bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == m_email || label == m_homePage)) {
        switch (event->type()) {
        case QEvent::Enter:
            setUnderlined(label, true);
            break;
        case QEvent::MouseMove:
            // Kept from the dialog, whose own move would take the underline off.
            setUnderlined(label, true);
            return true;
        // Focus gives the same underline as the mouse, so a keyboard user sees which link Enter or
        // Space would open.
        case QEvent::FocusIn:
            setUnderlined(label, true);
            break;
        case QEvent::FocusOut:
            setUnderlined(label, false);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                openLink(label);
                // Consumed, since an Enter passed on would reach the dialog and press OK, closing
                // the box as the link opens.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // The release of any button is consumed, but only the left one opens the link.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                openLink(label);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gets moves over the background and those the other labels ignore. Moves over a link never
// arrive, as the filter stops them, so clearing both underlines here cannot undo the one under the
// mouse.
void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    setUnderlined(m_email, false);
    setUnderlined(m_homePage, false);
    QDialog::mouseMoveEvent(event);
}

} // namespace kzm
