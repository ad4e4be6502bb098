#pragma once

// What the child processes of the reliability tests share: every SQLite statement the process
// runs once armed is counted, and the process is ended or held before one of them, or says
// when a statement of a given kind begins.
//
//   stop K   ends the process before statement K + 1 runs (exit 77)
//   pause K  prints "paused" there and waits for a line on standard input (exit 78 without)
//   pause commit  the same as a COMMIT begins
//   the announced word (say COMMIT) is printed in lower case as such a statement begins

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace childhook {

inline bool armed = false;
inline int count = 0;
inline int limit = -1;
inline bool pause = false;
inline bool pauseAtCommit = false;
inline QByteArray announce;

inline int onStatement(unsigned type, void*, void*, void* text)
{
    if (type != SQLITE_TRACE_STMT || !armed)
        return 0;
    const char* sql = static_cast<const char*>(text);
    // Trigger programs report themselves as "-- name"; they are part of their statement.
    if (sql && std::strncmp(sql, "--", 2) == 0)
        return 0;
    const bool commit = sql && strncasecmp(sql, "COMMIT", 6) == 0;
    if (++count == limit + 1 || (pauseAtCommit && commit)) {
        if (!pause)
            _exit(77);
        std::printf("paused\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            _exit(78);
    }
    if (!announce.isEmpty() && sql && strncasecmp(sql, announce.constData(), size_t(announce.size())) == 0) {
        std::printf("%s\n", announce.toLower().constData());
        std::fflush(stdout);
    }
    return 0;
}

inline int onOpen(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

// Takes "stop K" or "pause K" at a[i] (moving i past K); false for any other argument.
inline bool takeOption(const QStringList& a, int& i)
{
    if ((a[i] == QLatin1String("stop") || a[i] == QLatin1String("pause")) && i + 1 < a.size()) {
        pause = a[i] == QLatin1String("pause");
        pauseAtCommit = pause && a[i + 1] == QLatin1String("commit");
        limit = pauseAtCommit ? -1 : a[i + 1].toInt();
        ++i;
        return true;
    }
    return false;
}

// Every connection the process opens from now on is traced.
inline void install()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
}

}  // namespace childhook
