#include "support/WindowsFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace kzm::test {

namespace {

struct Candidate
{
    const char *family;
    double points;
    const char *file; // Wine's stand-in, or null where it has none
};

const Candidate kCandidates[] = {{"MS Sans Serif", 8.25, "ms_sans_serif.ttf"},
                                 {"Microsoft Sans Serif", 8.25, nullptr},
                                 {"Tahoma", 8, "tahoma.ttf"},
                                 {"Segoe UI", 9, nullptr}};

bool installed(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

QFont WindowsFont::font() const
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

const std::vector<WindowsFont> &windowsFonts()
{
    static const std::vector<WindowsFont> fonts = [] {
        std::vector<WindowsFont> found;
        const QDir standIns(QStringLiteral(KZM_WINDOWS_FONTS_DIR));
        for (const Candidate &c : kCandidates) {
            const QString family = QLatin1String(c.family);
            if (!installed(family) && c.file)
                QFontDatabase::addApplicationFont(standIns.filePath(QLatin1String(c.file)));
            // The second lookup decides, since the result of the load is not checked: a file that
            // fails to load leaves its family out of the list.
            if (installed(family))
                found.push_back({family, c.points});
        }
        return found;
    }();
    return fonts;
}

QStringList requiredWindowsFamilies()
{
    QStringList families;
    for (const Candidate &c : kCandidates)
        if (c.file)
            families << QLatin1String(c.family);
    return families;
}

} // namespace kzm::test
