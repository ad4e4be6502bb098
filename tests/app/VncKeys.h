#pragma once

// Keys for a copy of the real program run on Qt's VNC platform
// (QT_QPA_PLATFORM=vnc:port=N): the test connects as a VNC viewer would and presses keys in
// the program's focused window, so a box the program shows can be answered from outside.

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace testapp {

// A TCP port nothing listens on now, for the program's VNC server.
inline int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

class VncKeys {
public:
    static constexpr std::uint32_t Return = 0xff0d;  // the X keysym VNC sends

    VncKeys() = default;
    ~VncKeys()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    VncKeys(const VncKeys&) = delete;
    VncKeys& operator=(const VncKeys&) = delete;

    // Connects (the server may still be starting) and goes through the handshake of
    // protocol 3.3, which Qt's server speaks, without authentication.
    bool Connect(int port, int tries = 100)
    {
        for (int i = 0; i < tries && fd_ < 0; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(std::uint16_t(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                fd_ = fd;
                break;
            }
            if (fd >= 0)
                ::close(fd);
            QThread::msleep(100);
        }
        if (fd_ < 0)
            return false;
        timeval t{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        char version[12];
        std::uint8_t security[4];
        std::uint8_t init[24];
        if (!read(version, sizeof version) || std::memcmp(version, "RFB 003.00", 10) != 0)
            return false;
        if (!write("RFB 003.003\n", 12) || !read(security, sizeof security) || security[3] != 1)
            return false;
        const std::uint8_t shared = 1;
        if (!write(&shared, 1) || !read(init, sizeof init))
            return false;
        std::uint32_t nameLength = 0;
        std::memcpy(&nameLength, init + 20, 4);
        nameLength = ntohl(nameLength);
        char name[256];
        return nameLength < sizeof name && read(name, nameLength);
    }

    // The key pressed and let go; false once the program has gone.
    bool Press(std::uint32_t keysym)
    {
        std::uint8_t event[8] = {4, 1, 0, 0};
        const std::uint32_t k = htonl(keysym);
        std::memcpy(event + 4, &k, 4);
        if (!write(event, sizeof event))
            return false;
        event[1] = 0;
        return write(event, sizeof event);
    }

private:
    bool read(void* data, std::size_t size)
    {
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::recv(fd_, p, size, 0);
            if (n <= 0)
                return false;
            p += n;
            size -= std::size_t(n);
        }
        return true;
    }
    // Without SIGPIPE when the program has closed its end.
    bool write(const void* data, std::size_t size)
    {
        return ::send(fd_, data, size, MSG_NOSIGNAL) == ssize_t(size);
    }

    int fd_ = -1;
};

}  // namespace testapp
