// The sign-in window: starts, repeats or abandons the account session's
// browser sign-in and shows its outcome. It carries no credentials: the
// password is typed only in the browser.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qd::app {

class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    LoginDialog(const QString& message, QWidget* parent);
    ~LoginDialog() override;

    // True at once when no message is given and a stored sign-in resumes;
    // otherwise the window runs modally and true means the user signed in.
    // "Sair" gives false.
    static bool run(QWidget* parent, const QString& message);

    void setWaiting(bool waiting);

private:
    void showFailure(const QString& message);

    QLabel* message_ = nullptr;
    QPushButton* primary_ = nullptr;
};

// The message as the user reads it: a technical text becomes the friendly
// text of the sign-in error kind (the raw one goes to the log).
QString signInMessageForUser(const QString& message);

} // namespace qd::app
