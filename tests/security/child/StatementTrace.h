#pragma once

// For the child programs of the reliability tests: counts the statements SQLite runs in this
// process once armed, on every connection, and ends or holds the process at a chosen one.
//
//   stop K    ends the process before statement K + 1 runs (exit 77)
//   pause K   prints "paused" there and waits for a line on standard input
//   commit    prints "commit" as a COMMIT begins
//   begin     prints "begin" as the first counted statement begins

#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace statementtrace {

struct State {
    bool armed = false;
    int count = 0;
    int limit = -1;
    bool pause = false;
    bool announceCommit = false;
    bool announceBegin = false;
};

inline State& state()
{
    static State s;
    return s;
}

inline int onStatement(unsigned type, void*, void*, void* text)
{
    State& s = state();
    if (type != SQLITE_TRACE_STMT || !s.armed)
        return 0;
    const char* sql = static_cast<const char*>(text);
    // Trigger programs report themselves as "-- name"; they are part of their statement.
    if (sql && std::strncmp(sql, "--", 2) == 0)
        return 0;
    ++s.count;
    if (s.count == s.limit + 1) {
        if (!s.pause)
            _exit(77);
        std::printf("paused\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            _exit(78);
    }
    if (s.announceBegin && s.count == 1) {
        std::printf("begin\n");
        std::fflush(stdout);
    }
    if (s.announceCommit && sql && strncasecmp(sql, "COMMIT", 6) == 0) {
        std::printf("commit\n");
        std::fflush(stdout);
    }
    return 0;
}

inline int onOpen(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

// Reads the options above from args[from...] and traces every connection opened from now on;
// returns the arguments it did not take.
inline QStringList install(const QStringList& args, int from)
{
    State& s = state();
    QStringList rest;
    for (int i = from; i < args.size(); ++i) {
        if ((args[i] == QLatin1String("stop") || args[i] == QLatin1String("pause")) && i + 1 < args.size()) {
            s.pause = args[i] == QLatin1String("pause");
            s.limit = args[++i].toInt();
        } else if (args[i] == QLatin1String("commit")) {
            s.announceCommit = true;
        } else if (args[i] == QLatin1String("begin")) {
            s.announceBegin = true;
        } else {
            rest << args[i];
        }
    }
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
    return rest;
}

// Counting starts with the next statement.
inline void arm(bool on)
{
    state().armed = on;
}

}  // namespace statementtrace
