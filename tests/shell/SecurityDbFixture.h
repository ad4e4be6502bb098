#pragma once

// Moved to the shared test support; this name stays for the tests that include it.

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "foundation/basGeneral.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Connection.h"
#include "platform/os/SettingsStore.h"
#include "platform/vb/Variant.h"
#include "shell/basGeneral.h"
#include "tests/support/SecurityDbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace testshell {

using testsupport::AuditRow;
using testsupport::kOtroSistemaId;
using testsupport::kSistema;
using testsupport::kSistemaId;
using testsupport::SecurityDbFixture;

}  // namespace testshell
