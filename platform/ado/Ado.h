#pragma once

// The data access layer in one include.
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Dialect.h"
#include "platform/ado/Enums.h"
#include "platform/ado/ErrorTexts.h"
#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"
