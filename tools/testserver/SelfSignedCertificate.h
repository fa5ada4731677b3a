#pragma once

#include <QString>

// A key and a self-signed X.509 certificate for the loopback addresses (127.0.0.1, ::1,
// localhost), made on the spot and written as PEM files into a folder.
struct SelfSignedCertificate
{
    QString certificatePath;
    QString keyPath;
    QString error; // empty on success

    static SelfSignedCertificate create(const QString &folder);
};
