#include "SelfSignedCertificate.h"

#include <QDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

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
struct FileClose
{
    void operator()(FILE *file) const { fclose(file); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

Certificate makeCertificate(EVP_PKEY *key)
{
    Certificate certificate(X509_new());
    if (!certificate)
        return {};
    X509 *x = certificate.get();
    X509_NAME *name = X509_get_subject_name(x);
    const bool ok = X509_set_version(x, 2) == 1 &&
                    ASN1_INTEGER_set(X509_get_serialNumber(x), 1) == 1 &&
                    X509_gmtime_adj(X509_getm_notBefore(x), -60 * 60) != nullptr &&
                    X509_gmtime_adj(X509_getm_notAfter(x), 60L * 60 * 24 * 365) != nullptr &&
                    X509_set_pubkey(x, key) == 1 &&
                    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                               reinterpret_cast<const unsigned char *>("localhost"),
                                               -1, -1, 0) == 1 &&
                    X509_set_issuer_name(x, name) == 1 &&
                    addExtension(x, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") &&
                    addExtension(x, NID_basic_constraints, "critical,CA:FALSE") &&
                    X509_sign(x, key, EVP_sha256()) > 0;
    return ok ? std::move(certificate) : Certificate();
}

bool writePem(const QString &path, const std::function<int(FILE *)> &write)
{
    std::unique_ptr<FILE, FileClose> file(fopen(QFile::encodeName(path).constData(), "wb"));
    return file && write(file.get()) == 1;
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::create(const QString &folder)
{
    SelfSignedCertificate result;
    const Key key(EVP_EC_gen("P-256"));
    if (!key) {
        result.error = QStringLiteral("cannot make a key");
        return result;
    }
    const Certificate certificate = makeCertificate(key.get());
    if (!certificate) {
        result.error = QStringLiteral("cannot make a certificate");
        return result;
    }
    const QDir dir(folder);
    result.certificatePath = dir.filePath(QStringLiteral("server-certificate.pem"));
    result.keyPath = dir.filePath(QStringLiteral("server-key.pem"));
    const bool written = writePem(result.keyPath,
                                  [&](FILE *file) {
                                      return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr,
                                                                  0, nullptr, nullptr);
                                  }) &&
                         writePem(result.certificatePath, [&](FILE *file) {
                             return PEM_write_X509(file, certificate.get());
                         });
    if (!written)
        result.error = QStringLiteral("cannot write the certificate files into %1").arg(folder);
    return result;
}
