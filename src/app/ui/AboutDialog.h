#pragma once

#include <QDialog>

class QLabel;

namespace kzm {

class UserSeam;

// frmAboutKZM: the program's name, version and credits, with two link labels
// (the author's e-mail address and home page) handed to the system's handler.
class AboutDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(UserSeam &user, QWidget *parent = nullptr);

    // "K.Z.M.  v" and the version number.
    static QString versionCaption();
    // Where this platform's build keeps its settings.
    static QString settingsPlaceText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *makeLink(const char *name, const QString &text);
    void setUnderlined(QLabel *label, bool on);
    void openLink(QLabel *label);

    UserSeam &m_user;
    QLabel *m_email = nullptr;
    QLabel *m_homePage = nullptr;
};

} // namespace kzm
