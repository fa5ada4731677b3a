/*
 * Accepts TCP connections on a thread of its own, collects one request from each and hands the
 * socket to the test's answer routine, which may write whatever bytes it likes. Start fills in the
 * routine and the port before the thread exists, so these need no lock; the received bytes are
 * shared with the test's thread under FMutex, and the counters are atomic. The static helpers
 * build and send replies from within the answer routine.
 */
#include "RawSocketServer.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>

namespace TestSupport {

namespace {

// How long one read may wait for the client's next bytes.
constexpr int ReadWaitMs = 5000;

// The announced body length of the request headers; 0 when none is named.
qsizetype ContentLength(const QByteArray &headers)
{
    for (const QByteArray &line : headers.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The prefix is 15 characters long: "Content-Length: 42" leaves " 42", which gives 42.
        // Text that is not a number gives 0.
        if (trimmed.toLower().startsWith("content-length:"))
            return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

RawSocketServer::~RawSocketServer()
{
    // Serve sees the flag within about 50 ms when idle, but an answer routine still running is
    // waited for. The listener is closed only after the join, so the thread never polls a closed
    // descriptor.
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    if (FListener >= 0)
        ::close(FListener);
}

// Call it once per object: assigning a new thread over a running one ends the program.
bool RawSocketServer::Start(const QString &address, Answer answer)
{
    FAnswer = std::move(answer);
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListener < 0)
        return false;
    const int yes = 1;
    ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The zeroed port asks the system for a free one; getsockname then tells which it chose.
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &socketAddress.sin_addr) != 1)
        return false;
    socklen_t length = sizeof socketAddress;
    if (::bind(FListener, reinterpret_cast<sockaddr *>(&socketAddress), length) != 0 ||
        ::listen(FListener, 8) != 0 ||
        ::getsockname(FListener, reinterpret_cast<sockaddr *>(&socketAddress), &length) != 0)
        return false;
    FPort = ntohs(socketAddress.sin_port);
    FThread = std::thread([this] { Serve(); });
    return true;
}

QByteArray RawSocketServer::Received() const
{
    const std::lock_guard lock(FMutex);
    return FReceived;
}

bool RawSocketServer::Write(int socket, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a closed connection into an error result instead of a SIGPIPE that
        // would end the test program.
        const ssize_t written =
            ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

QByteArray RawSocketServer::Headers(const QByteArray &lines)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n" + lines + "\r\n";
}

QByteArray RawSocketServer::GzipOf(const QByteArray &head, qint64 count, char fill,
                                   const QByteArray &tail)
{
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const QByteArray piece(1024 * 1024, fill);
    QByteArray packed;
    char out[65536];
    const auto deflatePiece = [&](const char *bytes, qint64 size, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes));
        stream.avail_in = uInt(size);
        // A full output buffer may mean that more is pending, so deflate is called again until it
        // leaves room; by then the input is used up.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    deflatePiece(head.constData(), head.size(), Z_NO_FLUSH);
    // The last piece is cut to what is left: a count of 2,500,000 gives two pieces of 1,048,576
    // bytes and one of 402,848.
    for (qint64 left = count; left > 0; left -= piece.size())
        deflatePiece(piece.constData(), std::min<qint64>(left, piece.size()), Z_NO_FLUSH);
    deflatePiece(tail.constData(), tail.size(), Z_FINISH);
    deflateEnd(&stream);
    return packed;
}

void RawSocketServer::WriteGzipReply(int socket, const QByteArray &packed)
{
    Write(socket, Headers("Content-Encoding: gzip\r\nContent-Length: " +
                          QByteArray::number(packed.size()) + "\r\n") +
                      packed);
    // Serve closes the socket as soon as the answer routine returns; waiting leaves the closing to
    // the client.
    WaitForClose(socket);
}

void RawSocketServer::WaitForClose(int socket)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd waiting{socket, POLLIN, 0};
        // A result of 0 means the client closed, a negative one that the connection failed. Bytes
        // that still arrive are dropped and do not show in Received.
        if (::poll(&waiting, 1, 100) > 0 && ::recv(socket, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

void RawSocketServer::Serve()
{
    while (!FStop) {
        pollfd waiting{FListener, POLLIN, 0};
        // The short wait lets the loop look at FStop regularly; accept alone could block forever.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept(FListener, nullptr, nullptr);
        if (socket < 0)
            continue;
        ++FConnections;
        ServeOne(socket);
        ::close(socket);
    }
}

void RawSocketServer::ServeOne(int socket)
{
    QByteArray request;
    // The length stays unknown, as -1, until the empty line after the headers has come. With that
    // line at offset 120 and an announced body of 30 bytes, 120 + 4 + 30 = 154 bytes are wanted.
    qsizetype wanted = -1;
    char buffer[65536];
    while (wanted < 0 || request.size() < wanted) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, ReadWaitMs) <= 0)
            break;
        const ssize_t read = ::recv(socket, buffer, sizeof buffer, 0);
        if (read <= 0)
            break;
        request.append(buffer, read);
        {
            const std::lock_guard lock(FMutex);
            FReceived.append(buffer, read);
        }
        const qsizetype headersEnd = request.indexOf("\r\n\r\n");
        if (wanted < 0 && headersEnd >= 0)
            wanted = headersEnd + 4 + ContentLength(request.left(headersEnd));
    }
    // The routine runs even after a timeout or an early close, so it must cope with a partial or
    // empty request.
    if (FAnswer)
        FAnswer(socket, request);
}

} // namespace TestSupport
