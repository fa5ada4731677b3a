#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TRegistryIni;

// Who a server is, for servers whose certificate no trusted authority vouches for: the SHA-256
// of the public key of its certificate (of the DER form of the certificate's
// SubjectPublicKeyInfo, as libcurl's key pinning computes it). The user accepts such a key once;
// it is kept per host and port in the settings file, section "ServerKeys", one key per address
// ("host:port", an IPv6 host in brackets) with the value "sha256//" and the Base64 of the hash.

// The section of the settings file that keeps the accepted keys.
QString ServerKeysSection();
// The settings key of an address: "host:port", an IPv6 host in brackets.
QString ServerKeyAddress(const QString &host, int port);

// "sha256//" and the Base64 of the 32 bytes (libcurl's form of a pinned key).
QString ServerKeyText(const QByteArray &sha256);
// The 32 bytes of such a text; empty for anything else.
QByteArray ParseServerKey(QStringView text);
// The hash as the user reads it: upper-case hex pairs joined by ":".
QString FingerprintText(const QByteArray &sha256);

// The key kept for the address in the store; empty when none or when its value does not parse.
QByteArray ReadServerKey(const TRegistryIni &ini, const QString &host, int port);

// What the store keeps for the address: no key, a key that parses, or an entry that does not
// (cut, not Base64, of the wrong length). A damaged entry is not the absence of a key: the
// server is refused as one with a changed key is, instead of being asked about as a stranger.
enum class TKeptKeyState
{
    None,
    Kept,
    Damaged
};
TKeptKeyState ReadServerKeyState(const TRegistryIni &ini, const QString &host, int port);

// Whether the host is this machine itself: "localhost" (any letter case) or an address of
// 127.0.0.0/8 or ::1 (also as an IPv4-mapped IPv6 address). Anything else may be on the way
// through other machines. The one rule for both: such a host is spoken to in clear without a
// question, and reached directly, never through a proxy.
bool IsLoopbackHost(const QString &host);
// Whether the user agreed to talk to the address over plain HTTP, kept beside the server keys
// under "http://" and the address.
bool ReadPlainConnectionAccepted(const TRegistryIni &ini, const QString &host, int port);

// The same, in the settings file.
QByteArray KeptServerKey(const QString &host, int port);
TKeptKeyState KeptServerKeyState(const QString &host, int port);
bool PlainConnectionAccepted(const QString &host, int port);
// Keeps the user's agreement to talk to the address over plain HTTP.
void AcceptPlainConnection(const QString &host, int port);
// Whether the settings file keeps anything about the server at the address: a key, a damaged
// key, or the agreement to plain HTTP; "Forget Certificate" removes them all.
bool ServerIdentityKept(const QString &host, int port);
// Keeps the key for the address in the settings file, in place of any earlier one.
void KeepServerKey(const QString &host, int port, const QByteArray &sha256);
// Removes the kept key of the address, and the agreement to plain HTTP there, from the settings
// file.
void ForgetServerKey(const QString &host, int port);
// Counts the changes made through KeepServerKey and ForgetServerKey, so that a channel made
// with an earlier key knows to read it again.
int ServerKeysGeneration();

// The DER bytes of the first certificate of a PEM text; empty when there is none that decodes.
QByteArray CertificateFromPem(QByteArrayView pem);
// The DER bytes of the SubjectPublicKeyInfo of a DER certificate; empty when the bytes are not
// a certificate of that shape.
QByteArray CertificatePublicKey(QByteArrayView der);
// SHA-256 of the certificate's public key; empty when it cannot be read.
QByteArray CertificateKeyHash(QByteArrayView der);
