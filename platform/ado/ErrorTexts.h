#pragma once

// The errors the data layer raises itself: each one's number and its description in the
// words a Spanish installation of the platform gave it. What a driver or a server says
// passes through as it comes and is not here.

#include <QString>

namespace ado {

enum class ErrorText {
    Unspecified,  // a driver failure that came without any text
    ObjectClosed,
    ObjectOpen,
    NoCurrentRecord,  // BOF or EOF
    ItemNotFound,     // no field of that name or ordinal
    NotUpdatable,
    BadArguments,
    InvalidConnection,
    AlreadyInCollection,
    MultipleStep,  // a value that does not fit its field
    DeletedRow,
    RowChanged,  // the batch's conflict: the row changed or went since it was read
    TooManyRowsChanged,
    NoBaseTable,
    NoKeyColumns,
    TransactionExists,
    NoTransaction,
    CannotOpenDatabase,   // %1: the database
    InvalidDatabaseName,  // %1: the name
    NoDatabaseFolder,     // %1: the folder
    AmbiguousDatabase,    // %1: the folder, %2: the database
};

long ErrorNumber(ErrorText text);
// The description, with %1 and %2 filled from the arguments given.
QString ErrorDescription(ErrorText text, const QString& arg1 = QString(), const QString& arg2 = QString());

}  // namespace ado
