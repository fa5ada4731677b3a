/*
 * Makes the two pages of logon controls and moves a TConnectionSettings into and out of them.
 * Build has to run first, since the other methods use the widgets it creates; after that SetValues
 * fills the pages and Values reads them back. The state of ButtonForgetCertificate follows the
 * host and port: edits to either, a click on the button and SetValues itself lead to
 * UpdateForgetCertificate, which asks TLogonDialog about the values now shown.
 */
#include "LogonControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

template<typename T>
T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// QFormLayout sets no buddy when the label is passed as a widget, so it is set here. The buddy
// must exist already, which is why Build makes each edit before its row.
QLabel *Caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

QPushButton *NewButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // In a QDialog a push button is auto-default, so Enter pressed in an edit could click it.
    button->setAutoDefault(false);
    return button;
}

void TLogonControls::Build(QWidget *parent, bool phone)
{
    PageControl = Named(new QTabWidget(parent), QStringLiteral("PageControl"));

    auto *user = Named(new QWidget, QStringLiteral("TabUser"));
    auto *userLayout = new QFormLayout(user);
    EditUser = Named(new QLineEdit, QStringLiteral("EditUser"));
    EditPassword = Named(new QLineEdit, QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    EditSavePassword =
        Named(new QCheckBox(QStringLiteral("Save Password")), QStringLiteral("EditSavePassword"));
    EditDatabase = Named(new QLineEdit, QStringLiteral("EditDatabase"));
    EditWorksheet = Named(new QLineEdit, QStringLiteral("EditWorksheet"));
    userLayout->addRow(Caption(QStringLiteral("Username"), EditUser), EditUser);
    userLayout->addRow(Caption(QStringLiteral("Password"), EditPassword), EditPassword);
    // With an empty label text the check box still goes into the field column, in line with the
    // edits.
    userLayout->addRow(QString(), EditSavePassword);
    userLayout->addRow(Caption(QStringLiteral("Database"), EditDatabase), EditDatabase);
    userLayout->addRow(Caption(QStringLiteral("Worksheet"), EditWorksheet), EditWorksheet);
    // Without the flag EditPhone stays null, and SetValues and Values test for that.
    if (phone) {
        EditPhone = Named(new QCheckBox(QStringLiteral("Phone")), QStringLiteral("EditPhone"));
        userLayout->addRow(QString(), EditPhone);
    }

    auto *connection = Named(new QWidget, QStringLiteral("TabConnection"));
    auto *connectionLayout = new QFormLayout(connection);
    EditHost = Named(new QLineEdit, QStringLiteral("EditHost"));
    EditPort = Named(new QSpinBox, QStringLiteral("EditPort"));
    EditPort->setRange(0, 65535);
    EditTimeout = Named(new QSpinBox, QStringLiteral("EditTimeout"));
    // A new spin box holds 0, so this range lifts it to 1 at once. Later values are clamped too: a
    // Timeout of 0 given to SetValues reads back from Values as 1.
    EditTimeout->setRange(1, 86400);
    EditTls = Named(new QCheckBox(QStringLiteral("TLS")), QStringLiteral("EditTls"));
    connectionLayout->addRow(Caption(QStringLiteral("Host"), EditHost), EditHost);
    connectionLayout->addRow(Caption(QStringLiteral("Port"), EditPort), EditPort);
    connectionLayout->addRow(Caption(QStringLiteral("Timeout"), EditTimeout), EditTimeout);
    connectionLayout->addRow(QString(), EditTls);
    ButtonForgetCertificate = NewButton(QStringLiteral("ButtonForgetCertificate"),
                                        QStringLiteral("Forget Certificate"), connection);
    connectionLayout->addRow(QString(), ButtonForgetCertificate);
    // The lambdas hold this, and the button as context ends the connections only when it is
    // destroyed, so the struct must stay at its address as long as the button lives.
    QObject::connect(EditHost, &QLineEdit::textChanged, ButtonForgetCertificate,
                     [this] { UpdateForgetCertificate(); });
    QObject::connect(EditPort, &QSpinBox::valueChanged, ButtonForgetCertificate,
                     [this] { UpdateForgetCertificate(); });
    QObject::connect(ButtonForgetCertificate, &QPushButton::clicked, ButtonForgetCertificate,
                     [this] {
                         // The removal comes first, so that the update sees what is kept
                         // afterwards.
                         TLogonDialog::ForgetServerKey(Values());
                         UpdateForgetCertificate();
                     });

    // ShowUserPage selects index 0, so this page has to be added first. Adding also gives the
    // parentless pages to the tab widget.
    PageControl->addTab(user, QStringLiteral("User"));
    PageControl->addTab(connection, QStringLiteral("Connection"));
    ShowUserPage();
}

void TLogonControls::SetValues(const TConnectionSettings &values)
{
    EditUser->setText(values.User);
    EditPassword->setText(values.Password);
    EditSavePassword->setChecked(values.SavePassword);
    EditDatabase->setText(values.Database);
    EditWorksheet->setText(values.Worksheet);
    if (EditPhone)
        EditPhone->setChecked(values.Phone);
    EditHost->setText(values.Host);
    EditPort->setValue(values.Port);
    EditTimeout->setValue(values.Timeout);
    EditTls->setChecked(values.Tls);
    // Host and port signal only when their value changes; loading the same server again would
    // otherwise leave the button as it was, even if a key had come or gone meanwhile.
    UpdateForgetCertificate();
}

TConnectionSettings TLogonControls::Values() const
{
    TConnectionSettings values;
    values.User = EditUser->text();
    values.Password = EditPassword->text();
    values.SavePassword = EditSavePassword->isChecked();
    values.Database = EditDatabase->text();
    values.Worksheet = EditWorksheet->text();
    // False without the switch; on the desktop TLogonDialog::Confirm logs on with the connection's
    // own flag instead.
    values.Phone = EditPhone && EditPhone->isChecked();
    values.Host = EditHost->text();
    values.Port = EditPort->value();
    values.Timeout = EditTimeout->value();
    values.Tls = EditTls->isChecked();
    return values;
}

void TLogonControls::ShowUserPage()
{
    PageControl->setCurrentIndex(0);
}

void TLogonControls::UpdateForgetCertificate()
{
    ButtonForgetCertificate->setEnabled(TLogonDialog::HasServerKey(Values()));
}
