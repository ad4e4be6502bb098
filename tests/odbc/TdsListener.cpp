/*
 * Listens on a loopback port and plays the server side of a TDS login from one background thread,
 * one client at a time. Each client passes through the packet reader and the login decoder, and
 * the three decoded values are kept under a mutex for the test thread to read. Waits on a socket
 * are cut into 100 ms polls, so the destructor's stop flag ends the thread even while a client
 * stays connected and quiet.
 */
#include "tests/odbc/TdsListener.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace odbctest {

namespace {

// Reads one TDS packet (an 8-byte header, then the rest of its length); false on EOF.
bool readPacket(int fd, int* type, QByteArray* body, const std::atomic<bool>& stop)
{
    QByteArray data;
    // Starts as the header size and grows once the header is in: bytes 2 and 3 hold the whole
    // packet's length, high byte first, so 00 2A means 42 bytes, 34 of them body.
    qsizetype want = 8;
    while (data.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            if (stop)
                return false;
            continue;
        }
        char buf[4096];
        // Asks for no more than this packet still lacks, so bytes of a following packet stay in
        // the socket for the next call.
        const ssize_t n = ::recv(fd, buf, size_t(qMin<qsizetype>(sizeof buf, want - data.size())), 0);
        if (n <= 0)
            return false;
        data.append(buf, n);
        if (data.size() == 8)
            want = (quint8(data[2]) << 8) | quint8(data[3]);
    }
    *type = quint8(data[0]);
    *body = data.mid(8);
    return true;
}

void sendPacket(int fd, const QByteArray& payload)
{
    QByteArray p;
    const int length = int(payload.size()) + 8;
    // Type 4 is a server reply and status 1 marks its last packet; the length counts the header
    // too, so 18 bytes of payload give 00 1A.
    p.append(char(4)).append(char(1)).append(char(length >> 8)).append(char(length & 0xFF));
    p.append(QByteArray("\0\0\1\0", 4)).append(payload);
    ::send(fd, p.constData(), size_t(p.size()), MSG_NOSIGNAL);
}

QString loginField(const QByteArray& login, int offset, bool password)
{
    if (login.size() < offset + 4)
        return {};
    // The entry at offset is two low-byte-first 16-bit numbers, the text's position in the body
    // and its length in UTF-16 units, hence the doubling for bytes.
    const int at = quint8(login[offset]) | (quint8(login[offset + 1]) << 8);
    const int chars = quint8(login[offset + 2]) | (quint8(login[offset + 3]) << 8);
    QByteArray bytes = login.mid(at, chars * 2);
    if (password)
        for (char& b : bytes) {
            // The client swaps the nibbles and then XORs, so this XORs first: 'a' (61) travels as
            // B3, B3 ^ A5 = 16, swapped back to 61.
            const quint8 x = quint8(b) ^ 0xA5;
            b = char(((x >> 4) | (x << 4)) & 0xFF);
        }
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    while (text.endsWith(QChar(0)))  // FreeTDS counts the database name's terminator
        text.chop(1);
    return text;
}

}  // namespace

TdsListener::TdsListener(Mode mode) : mode_(mode)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, which getsockname reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the thread uses the listening socket set up above.
    thread_ = std::thread([this] { serve(); });
}

TdsListener::~TdsListener()
{
    stop_ = true;
    // The socket is closed only after the join, because the thread still polls it until then.
    thread_.join();
    ::close(listener_);
}

QString TdsListener::user() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return user_;
}

QString TdsListener::password() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return password_;
}

QString TdsListener::database() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return database_;
}

void TdsListener::serve()
{
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        ++connections_;
        handle(client);
        ::close(client);
    }
}

void TdsListener::handle(int client)
{
    int type = 0;
    QByteArray body;
    if (mode_ == Mode::Silent) {
        while (!stop_ && readPacket(client, &type, &body, stop_)) {
        }
        return;
    }
    if (!readPacket(client, &type, &body, stop_) || type != 0x12)
        return;
    // Pre-login answer: version 15.0.2000, no encryption.
    sendPacket(client, QByteArray("\x00\x00\x0B\x00\x06\x01\x00\x11\x00\x01\xFF"
                                  "\x0F\x00\x07\xD0\x00\x00\x02",
                                  18));
    if (!readPacket(client, &type, &body, stop_) || type != 0x10)
        return;
    {
        // Stored before any answer or close, so a client that sees its login end finds the values
        // already set.
        std::lock_guard<std::mutex> lock(mutex_);
        user_ = loginField(body, 40, false);
        password_ = loginField(body, 44, true);
        database_ = loginField(body, 68, false);
    }
    if (mode_ == Mode::CloseAfterLogin)
        return;
    // LOGINACK (TDS 7.4) and DONE; then every request waits for ever.
    const QByteArray name = QByteArray("f\0a\0k\0e\0", 8);
    QByteArray ack = QByteArray("\x01\x74\x00\x00\x04\x04", 6) + name + QByteArray("\x0F\x00\x00\x00", 4);
    QByteArray tokens;
    // This length is low byte first and leaves out the token byte and itself: 6 + 8 + 4 = 18 goes
    // as 12 00.
    tokens.append(char(0xAD)).append(char(ack.size() & 0xFF)).append(char(ack.size() >> 8)).append(ack);
    tokens.append(QByteArray("\xFD\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 13));
    sendPacket(client, tokens);
    while (!stop_ && readPacket(client, &type, &body, stop_)) {
    }
}

}  // namespace odbctest
