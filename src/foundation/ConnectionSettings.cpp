/*
 * Moves logon settings between memory and the settings file, and decides for each saved password
 * whether its text goes to the file or to the desktop's secret service. A save depends on its
 * order: the old sections are read first for the secrets they name and the password texts they
 * hold, then the sections are rewritten through one TSecretPass, and last the secrets no longer
 * named are removed. A load does not ask the service; it marks such a password unread, and
 * ReadSavedPassword fetches it later. PasswordSecretKey links all these steps, so a section and
 * the settings read from it must yield the same key.
 */
#include "ConnectionSettings.h"

#include "Language.h"
#include "RegistryIni.h"
#include "SecretStore.h"
#include "UtilGlobals.h"
#include "UtilLogon.h"
#include "UtilText.h"
#include "UtilValue.h"

#include <algorithm>

namespace {

// Bounds the list in memory as well as the sections scanned, erased and written. With a smaller
// number, higher-numbered sections of an existing file would be neither read nor erased.
constexpr int MaxRecent = 10;

QString RecentSection(int index)
{
    return QStringLiteral("Recent") + QString::number(index);
}

// Password, TLS, time-out and phone are left out of the comparison, so logging on again with one
// of them changed replaces the entry instead of adding a second one. Case is ignored here but not
// in PasswordSecretKey.
bool SameRecent(const TConnectionSettings &left, const TConnectionSettings &right)
{
    return SameTextNoCase(left.Host, right.Host) && left.Port == right.Port &&
           SameTextNoCase(left.User, right.User) && SameTextNoCase(left.Database, right.Database) &&
           SameTextNoCase(left.Worksheet, right.Worksheet);
}

// Calls visit with the secret key and the password text of every connection section of the
// file ("Connection", "Recent0" to "Recent9") that says its password was saved.
template<class TVisit>
void ForEachSavedPassword(const TRegistryIni &ini, TVisit visit)
{
    const auto section = [&ini, &visit](const QString &name) {
        if (!ini.SectionExists(name) || !ini.ReadBool(name, QStringLiteral("SavePassword"), false))
            return;
        // Only the four fields that PasswordSecretKey uses are filled. A missing port must default
        // as it does in TRecentConnections::Load, or the key would differ from that of the loaded
        // entry.
        TConnectionSettings settings;
        settings.Host = ini.ReadString(name, QStringLiteral("Host"), QString());
        settings.Port = ini.ReadInteger(name, QStringLiteral("Port"), DefaultConnectionPort);
        settings.User = ini.ReadString(name, QStringLiteral("User"), QString());
        settings.Database = ini.ReadString(name, QStringLiteral("Database"), QString());
        visit(PasswordSecretKey(settings), ini.ReadString(name, QStringLiteral("Password"), {}));
    };
    section(QStringLiteral("Connection"));
    for (int index = 0; index < MaxRecent; ++index)
        section(RecentSection(index));
}

} // namespace

void TSecretPass::Note(const TRegistryIni &ini)
{
    ForEachSavedPassword(ini, [this](const QString &key, const QString &text) {
        // One key can gather several texts, as sections that differ only in their worksheet share
        // it and may hold different passwords. Texts are added and never replaced, so a later save
        // with the same pass still finds what the file held before the first one.
        QStringList &texts = FFiled[key];
        if (!text.isEmpty() && !texts.contains(text))
            texts.append(text);
    });
}

// Compares decoded passwords but returns the text exactly as the file had it. Note leaves out
// empty texts, so an empty result can only mean that nothing matched.
QString TSecretPass::FiledBefore(const QString &key, const QString &password) const
{
    for (const QString &text : FFiled.value(key)) {
        // An empty password looks for a text that reads as none: a damaged one.
        if (DecodeBase64Text(text) == password)
            return text;
    }
    return QString();
}

QString TSecretPass::Filed(const TConnectionSettings &settings)
{
    // The section then also says that nothing is saved, so ForgetUnnamedSecrets drops the secret
    // unless another section still names it.
    if (!settings.SavePassword)
        return QString();
    const QString key = PasswordSecretKey(settings);
    if (settings.Password.isEmpty()) {
        // One kept by the service stays there; a damaged text in the file stays as it was.
        return settings.PasswordUnread ? QString() : FiledBefore(key, QString());
    }
    if (!SecretServiceRuns())
        return EncodeBase64Text(settings.Password);
    // The first outcome for a key stands for the whole pass. If Recent0 and Recent4 share a key,
    // only the password of Recent0 is offered to the service; once it is stored, Recent4 gets an
    // empty text even if its own password is older and different.
    auto stored = FStored.constFind(key);
    // After a refusal the && stops before StoreSecret, so a new key is recorded as not stored
    // without another wait. Keys stored earlier in the pass keep their success.
    if (stored == FStored.constEnd())
        stored = FStored.insert(key, !FServiceRefused && StoreSecret(key, settings.Password));
    if (*stored)
        return QString();
    FServiceRefused = true;
    // A password the file held stays there until the service takes it; a new one goes nowhere.
    const QString before = FiledBefore(key, settings.Password);
    const auto sameKey = [&key](const TConnectionSettings &lost) {
        return PasswordSecretKey(lost) == key;
    };
    // A logon counts as lost only when no old text matches its password, and once per key: three
    // worksheets of one logon give one entry.
    if (before.isEmpty() && std::none_of(FLost.cbegin(), FLost.cend(), sameKey))
        FLost.append(settings);
    return before;
}

QList<TConnectionSettings> TToldPasswords::Untold(const TSecretPass &pass)
{
    QList<TConnectionSettings> untold;
    for (const TConnectionSettings &lost : pass.Lost()) {
        const QString key = PasswordSecretKey(lost);
        const auto told = FTold.constFind(key);
        // The same password lost again is skipped; a different one replaces the remembered value
        // below and is reported.
        if (told != FTold.constEnd() && *told == lost.Password)
            continue;
        FTold.insert(key, lost.Password);
        untold.append(lost);
    }
    return untold;
}

TConnectionSettings ReadSavedPassword(const TConnectionSettings &settings)
{
    TConnectionSettings read = settings;
    if (!read.PasswordUnread)
        return read;
    // Cleared whatever the service answers, so calling this again on the result does not ask a
    // second time.
    read.PasswordUnread = false;
    // A password typed meanwhile stands.
    if (read.Password.isEmpty())
        LoadSecret(PasswordSecretKey(read), read.Password);
    return read;
}

QString PasswordNotKeptText(const TConnectionSettings &logon)
{
    return LnFormat(
        QStringLiteral("The password of %s could not be kept in the desktop's secret service. It "
                       "was not written to the settings file either; it will be asked for at the "
                       "next logon."),
        {ConnectionCaption(logon.User, logon.Database, logon.Host, logon.Port, false)});
}

QString PasswordsNotKeptText(const QList<TConnectionSettings> &logons)
{
    QStringList texts;
    for (const TConnectionSettings &logon : logons)
        texts.append(PasswordNotKeptText(logon));
    return texts.join(QStringLiteral("\n\n"));
}

QSet<QString> NamedSecrets(const TRegistryIni &ini)
{
    QSet<QString> keys;
    ForEachSavedPassword(ini, [&keys](const QString &key, const QString &) { keys.insert(key); });
    return keys;
}

// The set before must be taken before the sections are rewritten, as its difference from the
// present names is what gets removed. A key that any remaining section still names is kept, for
// example when one of two worksheets of a logon is dropped.
bool ForgetUnnamedSecrets(const QSet<QString> &before, const TRegistryIni &ini)
{
    const QSet<QString> after = NamedSecrets(ini);
    for (const QString &key : before) {
        // A service that does not forget one will not forget the next either: wait once.
        if (!after.contains(key) && !RemoveSecret(key))
            return false;
    }
    return true;
}

// User ann on host db1, port 8700, database sales gives "ann@db1:8700/sales". The worksheet is
// left out, so all worksheets of a logon share one secret. Changing this format would leave
// secrets already stored under the old keys unfound.
QString PasswordSecretKey(const TConnectionSettings &settings)
{
    return settings.User + u'@' + settings.Host + u':' + QString::number(settings.Port) + u'/' +
           settings.Database;
}

void WriteConnectionSettings(TRegistryIni &ini, const QString &section,
                             const TConnectionSettings &settings, TSecretPass &pass)
{
    ini.WriteString(section, QStringLiteral("Host"), settings.Host);
    ini.WriteInteger(section, QStringLiteral("Port"), settings.Port);
    ini.WriteBool(section, QStringLiteral("Tls"), settings.Tls);
    ini.WriteInteger(section, QStringLiteral("Timeout"), settings.Timeout);
    ini.WriteString(section, QStringLiteral("User"), settings.User);
    // The pass must have noted the file before this section was erased or overwritten, or an old
    // text could not be put back. PasswordUnread has no key of its own: an empty text beside a
    // true SavePassword is what tells the next load.
    ini.WriteString(section, QStringLiteral("Password"), pass.Filed(settings));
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
    // SavePassword has to be read before this test. A damaged text that decodes to nothing leaves
    // the password empty but not marked unread, which is how Filed knows to look for the damaged
    // text and write it back.
    if (!password.isEmpty() && (alwaysDecode || settings.SavePassword))
        settings.Password = DecodeBase64Text(password);
    else
        settings.PasswordUnread = settings.SavePassword;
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
        // Gaps are skipped: with only Recent0 and Recent2 in the file the list has two entries,
        // and the next save writes them as Recent0 and Recent1.
        if (ini.SectionExists(RecentSection(index)))
            FItems.append(ReadConnectionSettings(ini, RecentSection(index), defaults, false));
    }
}

bool TRecentConnections::Save(TSecretPass &pass) const
{
    TRegistryIni ini(SettingsFileName);
    // Both the named secrets and the password texts must be collected before the erasing below,
    // which removes them from the sections.
    const QSet<QString> named = NamedSecrets(ini);
    pass.Note(ini);
    // All ten go, not just those about to be rewritten, so a list that became shorter leaves no
    // old entries behind.
    for (int index = 0; index < MaxRecent; ++index)
        ini.EraseSection(RecentSection(index));
    // Ascending order lets the newest entry decide the password of a shared key.
    for (qsizetype index = 0; index < FItems.size() && index < MaxRecent; ++index)
        WriteConnectionSettings(ini, RecentSection(static_cast<int>(index)), FItems.at(index),
                                pass);
    // The result is not used: a secret that could not be removed does not make the save fail. The
    // "Connection" section is untouched here, so the secret it names stays.
    ForgetUnnamedSecrets(named, ini);
    return pass.KeptAll();
}

bool TRecentConnections::Add(const TConnectionSettings &entry, TSecretPass &pass)
{
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (qsizetype index = FItems.size() - 1; index >= 0; --index) {
        if (SameRecent(FItems.at(index), entry))
            FItems.removeAt(index);
    }
    FItems.prepend(entry);
    // Ten entries without a match become eleven and the oldest, at the end, is cut; with one match
    // they stay at ten.
    if (FItems.size() > MaxRecent)
        FItems.resize(MaxRecent);
    return Save(pass);
}
