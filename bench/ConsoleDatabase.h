#pragma once

// What the benchmarks of windows need of the console: its data access pointed at a database
// of the embedded default, and a run that stops at the first error a window reports (an
// error would only make the window cheaper).

#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Connection.h"
#include "platform/forms/FormBase.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace bench {

// The main database is <folder>/<base>.db.
inline void PointConsoleAt(const QString& folder, const QString& base)
{
    if (!objSistema)
        objSistema = new clsSistema;
    objSistema->StrServer = folder;
    objSistema->StrUser = QStringLiteral("sa");
    objSistema->strBase = base;
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(folder, QStringLiteral("sa"), QString(), base);
    ado::Connection::clearCatalogueCache();
}

inline void FailOnReportedError()
{
    forms::SetErrorHandler([](const vb::ErrObject& e, const QString& origin, long) {
        std::fprintf(stderr, "error %ld in %s: %s\n", e.Number, qPrintable(origin),
                     qPrintable(e.Description));
        std::exit(2);
    });
}

}  // namespace bench
