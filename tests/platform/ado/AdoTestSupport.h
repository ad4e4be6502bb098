#pragma once

// The data layer's tests use the shared test support (tests/support) under their old names.

#include "platform/ado/Ado.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace adotest {

using testsupport::Backend;
using testsupport::backendName;
using testsupport::DatabaseFolder;
using testsupport::errorOf;
using testsupport::odbcDriverLibrary;
using testsupport::odbcIniFolder;
using testsupport::sqliteOdbcDriver;

}  // namespace adotest
