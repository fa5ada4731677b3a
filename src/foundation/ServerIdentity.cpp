/*
 * Remembers in the settings file how a server at a host and port was accepted: by the SHA-256 hash
 * of its public key, or by an agreement to plain HTTP. Both kinds of entry share one section and
 * differ by the prefix of their key name. The functions that take a TRegistryIni read from a store
 * the caller holds; the others open one on SettingsFileName for the length of the call. Accepting,
 * keeping and forgetting each raise Generation. The last functions go from PEM text to DER bytes
 * to the public key and its hash, and give an empty array when a step fails.
 */
#include "ServerIdentity.h"

#include "Connection.h"
#include "RegistryIni.h"
#include "UtilGlobals.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

constexpr QStringView KeyPrefix = u"sha256//";
constexpr QStringView PlainPrefix = u"http://";
// The value that keeps the agreement to plain HTTP.
constexpr QStringView PlainAccepted = u"unencrypted";
// Bytes in a SHA-256 digest; ParseServerKey rejects a decoded value of any other length.
constexpr qsizetype HashSize = 32;

int Generation = 0;

// One DER element after another within a span of bytes; every length is checked against the
// bytes that are there before it is used.
class TDerReader
{
public:
    // Holds a view, not a copy: the bytes must outlive the reader and the views that Next hands
    // out.
    explicit TDerReader(QByteArrayView data)
        : FData(data)
    {
    }

    // The next element when its tag is `tag`: its whole encoding and its content. Nothing moves
    // when the tag differs or the element is damaged.
    bool Next(quint8 tag, QByteArrayView *whole = nullptr, QByteArrayView *content = nullptr)
    {
        // Works on a local position, so every early return leaves FPosition at the start of the
        // element. CertificatePublicKey relies on this for its optional field.
        qsizetype position = FPosition;
        if (position >= FData.size() || quint8(FData.at(position)) != tag)
            return false;
        ++position;
        if (position >= FData.size())
            return false;
        const quint8 first = quint8(FData.at(position++));
        qsizetype length = first;
        // A first byte below 0x80 is the length itself. Otherwise its low seven bits count the
        // length bytes that follow, high byte first: 0x82 0x01 0x0A means two bytes and a length
        // of 266.
        if (first & 0x80) {
            // Long form: the count of length bytes, at most four; an indefinite length (0x80)
            // has no place in DER.
            const int count = first & 0x7F;
            if (count == 0 || count > 4 || FData.size() - position < count)
                return false;
            length = 0;
            for (int i = 0; i < count; ++i)
                length = (length << 8) | quint8(FData.at(position++));
        }
        // Compared with the bytes that remain instead of adding length to position, so a huge
        // length cannot overflow the sum.
        if (length > FData.size() - position)
            return false;
        // The whole encoding starts at FPosition and so includes tag and length bytes; the content
        // starts behind them.
        if (whole)
            *whole = FData.sliced(FPosition, position + length - FPosition);
        if (content)
            *content = FData.sliced(position, length);
        // Moves past the content too, to the next sibling. To go into an element, make another
        // reader on its content.
        FPosition = position + length;
        return true;
    }

private:
    QByteArrayView FData;
    qsizetype FPosition = 0;
};

constexpr quint8 DerSequence = 0x30;
constexpr quint8 DerInteger = 0x02;
constexpr quint8 DerVersion = 0xA0; // [0] EXPLICIT, in front of the serial number

// The value kept under the address, when the section holds the address at all (any case).
std::optional<QString> FindKept(const TRegistryIni &ini, const QString &address)
{
    // Walks the key names instead of calling ReadString with a default, because an entry with an
    // empty value must still count as present. ReadServerKeyState needs that difference.
    const QString section = ServerKeysSection();
    const QString folded = address.toCaseFolded();
    for (const QString &key : ini.ReadSection(section)) {
        if (key.toCaseFolded() == folded)
            return ini.ReadString(section, key, {});
    }
    return std::nullopt;
}

QString PlainAddress(const QString &host, int port)
{
    return PlainPrefix.toString() + ServerKeyAddress(host, port);
}

// A look must not make a settings file; none is there before anything was kept.
bool SettingsFileThere()
{
    return !SettingsFileName.isEmpty() && QFileInfo::exists(SettingsFileName);
}

} // namespace

QString ServerKeysSection()
{
    return QStringLiteral("ServerKeys");
}

QString ServerKeyAddress(const QString &host, int port)
{
    return HostText(host) + u':' + QString::number(port);
}

QString ServerKeyText(const QByteArray &sha256)
{
    // A 32-byte hash gives 44 base64 characters behind the prefix, the last of them "=".
    return KeyPrefix.toString() + QString::fromLatin1(sha256.toBase64());
}

QByteArray ParseServerKey(QStringView text)
{
    text = text.trimmed();
    if (!text.startsWith(KeyPrefix, Qt::CaseInsensitive))
        return {};
    const QByteArray base64 = text.sliced(KeyPrefix.size()).toLatin1();
    // The strict option makes a foreign character an error; by default Qt skips it, and a damaged
    // entry could then decode to some other value.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != HashSize)
        return {};
    return decoded.decoded;
}

QString FingerprintText(const QByteArray &sha256)
{
    // Two hex digits for each byte with colons between, as in "0A:1F"; 32 bytes give 95
    // characters.
    return QString::fromLatin1(sha256.toHex(':').toUpper());
}

QByteArray ReadServerKey(const TRegistryIni &ini, const QString &host, int port)
{
    // Empty both for a missing entry and for one that does not parse; ReadServerKeyState tells the
    // two apart.
    return ParseServerKey(ini.ReadString(ServerKeysSection(), ServerKeyAddress(host, port), {}));
}

TKeptKeyState ReadServerKeyState(const TRegistryIni &ini, const QString &host, int port)
{
    const std::optional<QString> kept = FindKept(ini, ServerKeyAddress(host, port));
    if (!kept)
        return TKeptKeyState::None;
    return ParseServerKey(*kept).isEmpty() ? TKeptKeyState::Damaged : TKeptKeyState::Kept;
}

bool IsLoopbackHost(const QString &host)
{
    // Judges the text alone and looks no name up: any name other than "localhost" must be a
    // literal address to count.
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray text = host.toLatin1();
    // A "%" sets off the zone of an IPv6 address; a host written with one, such as "::1%lo", does
    // not count as loopback.
    if (text.contains('%'))
        return false;
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool ReadPlainConnectionAccepted(const TRegistryIni &ini, const QString &host, int port)
{
    const std::optional<QString> kept = FindKept(ini, PlainAddress(host, port));
    // Any other value under the address counts as no agreement.
    return kept && QStringView(*kept).trimmed().compare(PlainAccepted, Qt::CaseInsensitive) == 0;
}

QByteArray KeptServerKey(const QString &host, int port)
{
    // The store writes its file when it goes; a mere look must not make one.
    if (!SettingsFileThere())
        return {};
    const TRegistryIni ini(SettingsFileName);
    return ReadServerKey(ini, host, port);
}

TKeptKeyState KeptServerKeyState(const QString &host, int port)
{
    if (!SettingsFileThere())
        return TKeptKeyState::None;
    const TRegistryIni ini(SettingsFileName);
    return ReadServerKeyState(ini, host, port);
}

bool PlainConnectionAccepted(const QString &host, int port)
{
    if (!SettingsFileThere())
        return false;
    const TRegistryIni ini(SettingsFileName);
    return ReadPlainConnectionAccepted(ini, host, port);
}

void AcceptPlainConnection(const QString &host, int port)
{
    {
        // The inner block destroys the store, which writes the file, before Generation goes up; a
        // caller that reads again on seeing the new number must not meet the old file.
        TRegistryIni ini(SettingsFileName);
        ini.WriteString(ServerKeysSection(), PlainAddress(host, port), PlainAccepted.toString());
    }
    ++Generation;
}

bool ServerIdentityKept(const QString &host, int port)
{
    if (!SettingsFileThere())
        return false;
    const TRegistryIni ini(SettingsFileName);
    // Presence is enough here: a damaged key entry counts as kept as well.
    return FindKept(ini, ServerKeyAddress(host, port)) || FindKept(ini, PlainAddress(host, port));
}

void KeepServerKey(const QString &host, int port, const QByteArray &sha256)
{
    {
        TRegistryIni ini(SettingsFileName);
        // Touches the key entry only; an agreement to plain HTTP for the same address stays until
        // ForgetServerKey drops both.
        ini.WriteString(ServerKeysSection(), ServerKeyAddress(host, port), ServerKeyText(sha256));
    }
    ++Generation;
}

void ForgetServerKey(const QString &host, int port)
{
    if (SettingsFileThere()) {
        TRegistryIni ini(SettingsFileName);
        const QString section = ServerKeysSection();
        const QString address = ServerKeyAddress(host, port).toCaseFolded();
        const QString plain = PlainAddress(host, port).toCaseFolded();
        // The store has no call that removes one key: the section is written again without it.
        QList<std::pair<QString, QString>> kept;
        for (const QString &key : ini.ReadSection(section)) {
            const QString folded = key.toCaseFolded();
            if (folded != address && folded != plain)
                kept.append({key, ini.ReadString(section, key, {})});
        }
        // Erasing drops the values too, so the entries to keep must have been copied by now. They
        // go back in their old order.
        ini.EraseSection(section);
        for (const auto &[key, value] : kept)
            ini.WriteString(section, key, value);
    }
    ++Generation;
}

int ServerKeysGeneration()
{
    // Starts at 0 in each run and is not stored, so only a difference between two readings in one
    // run means something.
    return Generation;
}

QByteArray CertificateFromPem(QByteArrayView pem)
{
    constexpr QByteArrayView begin = "-----BEGIN CERTIFICATE-----";
    constexpr QByteArrayView end = "-----END CERTIFICATE-----";
    // Takes the first certificate block; further ones in the same text are ignored.
    const qsizetype start = pem.indexOf(begin);
    if (start < 0)
        return {};
    const qsizetype body = start + begin.size();
    // The search runs on the slice behind the begin line, so stop is relative to body and is also
    // the length of the base64 part.
    const qsizetype stop = pem.sliced(body).indexOf(end);
    if (stop < 0)
        return {};
    QByteArray base64;
    // Line breaks and blanks are taken out first because the strict decoding below would fail on
    // them.
    for (const char c : pem.sliced(body, stop)) {
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            base64.append(c);
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

QByteArray CertificatePublicKey(QByteArrayView der)
{
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL,
    //     serialNumber INTEGER, signature AlgorithmIdentifier, issuer Name, validity Validity,
    //     subject Name, subjectPublicKeyInfo SubjectPublicKeyInfo, ... }, ... }
    QByteArrayView certificate;
    QByteArrayView tbs;
    QByteArrayView key;
    TDerReader outer(der);
    if (!outer.Next(DerSequence, nullptr, &certificate))
        return {};
    // Each level gets its own reader: outer opens the certificate, fields its first element, and
    // reader walks the fields inside that.
    TDerReader fields(certificate);
    if (!fields.Next(DerSequence, nullptr, &tbs))
        return {};
    TDerReader reader(tbs);
    // The result is ignored on purpose: without a version field nothing moves, and the serial
    // number is read next either way.
    reader.Next(DerVersion);
    // Steps over serial number, signature, issuer, validity and subject in that order, stopping at
    // the first mismatch. The key is taken with its tag and length, since the hash covers the
    // whole SubjectPublicKeyInfo.
    const bool found = reader.Next(DerInteger) && reader.Next(DerSequence) &&
                       reader.Next(DerSequence) && reader.Next(DerSequence) &&
                       reader.Next(DerSequence) && reader.Next(DerSequence, &key);
    return found ? key.toByteArray() : QByteArray();
}

QByteArray CertificateKeyHash(QByteArrayView der)
{
    const QByteArray key = CertificatePublicKey(der);
    // Hashing an empty array would give a valid-looking digest, the same for every certificate
    // that cannot be read.
    if (key.isEmpty())
        return {};
    // Only the key is hashed, so a renewed certificate with the same key keeps its hash.
    return QCryptographicHash::hash(key, QCryptographicHash::Sha256);
}
