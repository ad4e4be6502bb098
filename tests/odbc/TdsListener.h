#pragma once

// A stand-in for a SQL Server on 127.0.0.1, enough for FreeTDS to show what it sends: it
// answers the pre-login, reads the login packet (user, password and database, the password
// undone from its fixed obfuscation) and then, by its mode, closes, or acknowledges the
// login and never answers a query, or never answers at all.

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace odbctest {

class TdsListener {
public:
    enum class Mode { CloseAfterLogin, AcceptLoginThenStall, Silent };
    explicit TdsListener(Mode mode);
    ~TdsListener();
    TdsListener(const TdsListener&) = delete;
    TdsListener& operator=(const TdsListener&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    // What the last login packet carried.
    QString user() const;
    QString password() const;
    QString database() const;

private:
    void serve();
    void handle(int client);

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QString user_, password_, database_;
    std::thread thread_;
};

}  // namespace odbctest
