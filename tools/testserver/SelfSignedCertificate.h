#pragma once

#include <QString>

#include <QByteArray>

// A key and an X.509 certificate for the loopback addresses (127.0.0.1, ::1, localhost), made on
// the spot and written as PEM files into a folder. The certificate signs itself, or is signed by
// an authority made with it (whose certificate a client can be told to trust).
struct SelfSignedCertificate
{
    QString certificatePath;
    QString keyPath;
    QString authorityPath; // PEM of the authority's certificate; empty when self-signed
    QByteArray keySha256;  // SHA-256 of the DER form of the certificate's public key
    QString error;         // empty on success

    static SelfSignedCertificate create(const QString &folder, bool byAuthority = false);
};
