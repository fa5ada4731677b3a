#include "ConnectionSettings.h"

#include "RegistryIni.h"
#include "SecretStore.h"
#include "UtilGlobals.h"
#include "UtilText.h"
#include "UtilValue.h"

namespace {

constexpr int MaxRecent = 10;

QString RecentSection(int index)
{
    return QStringLiteral("Recent") + QString::number(index);
}

bool SameRecent(const TConnectionSettings &left, const TConnectionSettings &right)
{
    return SameTextNoCase(left.Host, right.Host) && left.Port == right.Port &&
           SameTextNoCase(left.User, right.User) && SameTextNoCase(left.Database, right.Database) &&
           SameTextNoCase(left.Worksheet, right.Worksheet);
}

// The password as the file keeps it: nothing when the secret service took it.
QString FiledPassword(const TConnectionSettings &settings)
{
    if (!settings.SavePassword)
        return QString();
    if (StoreSecret(PasswordSecretKey(settings), settings.Password))
        return QString();
    return EncodeBase64Text(settings.Password);
}

} // namespace

QString PasswordSecretKey(const TConnectionSettings &settings)
{
    return settings.User + u'@' + settings.Host + u':' + QString::number(settings.Port) + u'/' +
           settings.Database;
}

void WriteConnectionSettings(TRegistryIni &ini, const QString &section,
                             const TConnectionSettings &settings)
{
    ini.WriteString(section, QStringLiteral("Host"), settings.Host);
    ini.WriteInteger(section, QStringLiteral("Port"), settings.Port);
    ini.WriteBool(section, QStringLiteral("Tls"), settings.Tls);
    ini.WriteInteger(section, QStringLiteral("Timeout"), settings.Timeout);
    ini.WriteString(section, QStringLiteral("User"), settings.User);
    ini.WriteString(section, QStringLiteral("Password"), FiledPassword(settings));
    ini.WriteBool(section, QStringLiteral("SavePassword"), settings.SavePassword);
    ini.WriteString(section, QStringLiteral("Database"), settings.Database);
    ini.WriteString(section, QStringLiteral("Worksheet"), settings.Worksheet);
    ini.WriteBool(section, QStringLiteral("Phone"), settings.Phone);
}

TConnectionSettings ReadConnectionSettings(const TRegistryIni &ini, const QString &section,
                                           const TConnectionSettings &defaults, bool alwaysDecode)
{
    TConnectionSettings settings;
    settings.Host = ini.ReadString(section, QStringLiteral("Host"), defaults.Host);
    settings.Port = ini.ReadInteger(section, QStringLiteral("Port"), defaults.Port);
    settings.Tls = ini.ReadBool(section, QStringLiteral("Tls"), defaults.Tls);
    settings.Timeout = ini.ReadInteger(section, QStringLiteral("Timeout"), defaults.Timeout);
    settings.User = ini.ReadString(section, QStringLiteral("User"), defaults.User);
    const QString password = ini.ReadString(section, QStringLiteral("Password"), QString());
    settings.SavePassword =
        ini.ReadBool(section, QStringLiteral("SavePassword"), defaults.SavePassword);
    settings.Database = ini.ReadString(section, QStringLiteral("Database"), defaults.Database);
    if (!password.isEmpty() && (alwaysDecode || settings.SavePassword))
        settings.Password = DecodeBase64Text(password);
    else if (settings.SavePassword)
        LoadSecret(PasswordSecretKey(settings), settings.Password);
    settings.Worksheet = ini.ReadString(section, QStringLiteral("Worksheet"), defaults.Worksheet);
    settings.Phone = ini.ReadBool(section, QStringLiteral("Phone"), defaults.Phone);
    return settings;
}

void TRecentConnections::Load()
{
    FItems.clear();
    const TRegistryIni ini(SettingsFileName);
    TConnectionSettings defaults;
    defaults.Port = DefaultConnectionPort;
    defaults.Timeout = DefaultConnectionTimeout;
    for (int index = 0; index < MaxRecent; ++index) {
        if (ini.SectionExists(RecentSection(index)))
            FItems.append(ReadConnectionSettings(ini, RecentSection(index), defaults, false));
    }
}

void TRecentConnections::Save() const
{
    TRegistryIni ini(SettingsFileName);
    for (int index = 0; index < MaxRecent; ++index)
        ini.EraseSection(RecentSection(index));
    for (qsizetype index = 0; index < FItems.size() && index < MaxRecent; ++index)
        WriteConnectionSettings(ini, RecentSection(static_cast<int>(index)), FItems.at(index));
}

void TRecentConnections::Add(const TConnectionSettings &entry)
{
    for (qsizetype index = FItems.size() - 1; index >= 0; --index) {
        if (SameRecent(FItems.at(index), entry))
            FItems.removeAt(index);
    }
    FItems.prepend(entry);
    if (FItems.size() > MaxRecent)
        FItems.resize(MaxRecent);
    Save();
}
