#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

// A TCP server on a loopback address for what the stand-in server cannot do: replies no sound
// HTTP server sends (a body without end, a chunk of absurd size, silence after the headers) and
// a proxy that only logs what reaches it. Each connection is served on the server's own thread,
// one after the other; the answer routine writes to the socket with Write until it is done or
// the client has gone.
class RawSocketServer
{
public:
    // The connection's socket; the request as read (headers and a body of the announced
    // length, or whatever arrived before the client stopped sending).
    using Answer = std::function<void(int socket, const QByteArray &request)>;

    RawSocketServer() = default;
    ~RawSocketServer();
    RawSocketServer(const RawSocketServer &) = delete;
    RawSocketServer &operator=(const RawSocketServer &) = delete;

    // Listens on the address (any free port); false when it cannot.
    bool Start(const QString &address, Answer answer);
    quint16 Port() const { return FPort; }

    // Every byte that reached the server, and the connections it accepted.
    QByteArray Received() const;
    int Connections() const { return FConnections; }

    // Writes the bytes; false once the client has closed the connection.
    static bool Write(int socket, const QByteArray &bytes);
    // The head of a reply of status 200 with a binary body: the status line, the content type,
    // the header lines given (each ended by CR LF) and the empty line.
    static QByteArray Headers(const QByteArray &lines);
    // gzip of the head, `count` bytes `fill` and the tail, packed piece by piece so that the test
    // never holds the filling.
    static QByteArray GzipOf(const QByteArray &head, qint64 count, char fill,
                             const QByteArray &tail);
    // Writes the whole reply of a binary body packed with gzip, announced by its length, and
    // waits until the client closes the connection.
    static void WriteGzipReply(int socket, const QByteArray &packed);
    // Waits until the client closes the connection (or a minute has passed).
    static void WaitForClose(int socket);

private:
    void Serve();
    void ServeOne(int socket);

    int FListener = -1;
    quint16 FPort = 0;
    Answer FAnswer;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<int> FConnections{0};
    mutable std::mutex FMutex;
    QByteArray FReceived;
};

} // namespace TestSupport
