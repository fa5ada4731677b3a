/*
 * Makes a key and an X.509 certificate with OpenSSL, if asked signed by a second key and
 * certificate made in the same call, and writes them as PEM files. The work runs in a fixed order:
 * keys, the authority's certificate, the server's certificate, then the files, because the
 * server's certificate takes its issuer name and its signature from the authority. OpenSSL objects
 * are held by unique_ptr with matching deleters, so an early return releases them. A failure is
 * reported as text in the result. The authority's private key is not written out and ends with the
 * call.
 */
#include "SelfSignedCertificate.h"

#include <QDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// OpenSSL objects must go back through the library's own free functions, not through delete.
struct KeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
struct ExtensionFree
{
    void operator()(X509_EXTENSION *extension) const { X509_EXTENSION_free(extension); }
};
// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileClose
{
    void operator()(FILE *file) const { fclose(file); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Builds the extension from OpenSSL's configuration syntax, where a leading "critical," sets the
// critical flag. X509_add_ext stores a copy, so the object made here is still freed on return.
bool addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

// A certificate for `key`, signed by `issuerKey` in the name of `issuer` (itself when both are
// null). An authority's certificate may sign others; a server's names the loopback addresses.
Certificate makeCertificate(EVP_PKEY *key, const char *commonName, bool authority,
                            X509 *issuer = nullptr, EVP_PKEY *issuerKey = nullptr)
{
    Certificate certificate(X509_new());
    if (!certificate)
        return {};
    X509 *x = certificate.get();
    X509_NAME *name = X509_get_subject_name(x);
    X509 *signer = issuer ? issuer : x;
    // Versions count from zero, so 2 means X.509 version 3, which extensions need. The serials
    // differ because both certificates can carry the same issuer name. Validity starts an hour
    // back, which tolerates a client clock that is slightly behind. The subject must be set before
    // the issuer line, since a self-signed certificate copies its own subject there.
    bool ok = X509_set_version(x, 2) == 1 &&
              ASN1_INTEGER_set(X509_get_serialNumber(x), authority ? 1 : 2) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(x), -60 * 60) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(x), 60L * 60 * 24 * 365) != nullptr &&
              X509_set_pubkey(x, key) == 1 &&
              X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                         reinterpret_cast<const unsigned char *>(commonName), -1,
                                         -1, 0) == 1 &&
              X509_set_issuer_name(x, X509_get_subject_name(signer)) == 1;
    if (authority) {
        ok = ok && addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Clients check the host they connected to against these entries, and a numeric address
        // needs an IP entry of its own.
        ok = ok &&
             addExtension(x, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") &&
             addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
    }
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's size, hence the test for more than zero.
    ok = ok && X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    return ok ? std::move(certificate) : Certificate();
}

// Hashes the whole public key structure, algorithm identifier included, so the value depends on
// the key and not on the certificate's names or dates. Empty when the encoding fails.
QByteArray keyHash(X509 *certificate)
{
    // A null pointer makes i2d_X509_PUBKEY allocate the buffer, which is then ours to free.
    unsigned char *der = nullptr;
    const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    if (size <= 0)
        return {};
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(der, size_t(size), hash);
    OPENSSL_free(der);
    return QByteArray(reinterpret_cast<const char *>(hash), SHA256_DIGEST_LENGTH);
}

bool writePem(const QString &path, const std::function<int(FILE *)> &write)
{
    std::unique_ptr<FILE, FileClose> file(fopen(QFile::encodeName(path).constData(), "wb"));
    return file && write(file.get()) == 1;
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::create(const QString &folder, bool byAuthority)
{
    SelfSignedCertificate result;
    const Key key(EVP_EC_gen("P-256"));
    const Key authorityKey(byAuthority ? EVP_EC_gen("P-256") : nullptr);
    if (!key || (byAuthority && !authorityKey)) {
        result.error = QStringLiteral("cannot make a key");
        return result;
    }
    const Certificate authority =
        byAuthority ? makeCertificate(authorityKey.get(), "Korvel Test Authority", true)
                    : Certificate();
    const Certificate certificate =
        makeCertificate(key.get(), "localhost", false, authority.get(), authorityKey.get());
    // Without this check on the authority, a failure there would pass a null issuer and go
    // unnoticed.
    if (!certificate || (byAuthority && !authority)) {
        result.error = QStringLiteral("cannot make a certificate");
        return result;
    }
    result.keySha256 = keyHash(certificate.get());
    const QDir dir(folder);
    result.certificatePath = dir.filePath(QStringLiteral("server-certificate.pem"));
    result.keyPath = dir.filePath(QStringLiteral("server-key.pem"));
    // The null cipher leaves the key file unencrypted, so it can be loaded without a passphrase.
    bool written = writePem(result.keyPath,
                            [&](FILE *file) {
                                return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0,
                                                            nullptr, nullptr);
                            }) &&
                   writePem(result.certificatePath,
                            [&](FILE *file) { return PEM_write_X509(file, certificate.get()); });
    if (byAuthority) {
        result.authorityPath = dir.filePath(QStringLiteral("authority-certificate.pem"));
        written = written && writePem(result.authorityPath, [&](FILE *file) {
                      return PEM_write_X509(file, authority.get());
                  });
    }
    if (!written)
        result.error = QStringLiteral("cannot write the certificate files into %1").arg(folder);
    return result;
}
