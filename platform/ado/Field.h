#pragma once

#include "platform/ado/Enums.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace ado {

namespace detail {
struct RecordsetData;
}

// One column of a recordset. Value() and setValue() act on the recordset's current row.
// A Field lives as long as its recordset; keep references, not copies.
class Field {
public:
    QString Name() const;
    DataTypeEnum Type() const;
    long DefinedSize() const;  // characters for text, bytes for the others
    int Precision() const;
    int NumericScale() const;
    long Attributes() const;  // FieldAttributeEnum flags
    long ActualSize() const;  // length of the current value (characters for text)

    // The provider's ISAUTOINCREMENT: the server assigns the value (identity column).
    bool IsAutoIncrement() const;
    // The base table and column the value comes from; empty for computed columns.
    QString BaseTableName() const;
    QString BaseColumnName() const;

    // Value of the current row. Raises NoCurrentRecord at BOF/EOF, DeletedRow on a deleted row,
    // OperationNotAllowed when the recordset is closed.
    vb::Variant Value() const;
    // Converts the value to the field's type, the way the provider does: a text longer than
    // a text field's DefinedSize, or a value that does not convert, raises MultipleStep and
    // leaves the field unchanged. Null and Empty store Null.
    void setValue(const vb::Variant& value);
    // The value as last read from (or accepted by) the database; Null for new rows.
    vb::Variant OriginalValue() const;

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

private:
    friend struct detail::RecordsetData;
    friend class Fields;
    Field(detail::RecordsetData* rs, int index) : rs_(rs), index_(index) {}
    detail::RecordsetData* rs_;
    int index_;
};

// The fields of a recordset, in column order.
class Fields {
public:
    long Count() const;
    // By ordinal (from 0) or by name without regard to case; an unknown one raises
    // vb::ErrNumber::ItemNotFound.
    Field& Item(int index)
    {
        if (index < 0 || index >= int(items_.size()))
            raiseNotFound();
        return *items_[size_t(index)];
    }
    Field& Item(const QString& name);
    Field& Item(const char* utf8Name);
    Field& operator[](int index) { return Item(index); }
    Field& operator[](const QString& name) { return Item(name); }
    Field& operator[](const char* utf8Name) { return Item(utf8Name); }
    // Ordinal of a field, -1 when there is none of that name.
    int indexOf(const QString& name) const;

    // Adds a field to a closed recordset that will be opened in memory with Open().
    // Raises ObjectOpen when the recordset is open.
    void Append(const QString& name, DataTypeEnum type, long definedSize = 0, long attributes = 0);

    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

private:
    friend struct detail::RecordsetData;
    explicit Fields(detail::RecordsetData* rs) : rs_(rs) {}
    [[noreturn]] static void raiseNotFound();
    detail::RecordsetData* rs_;
    std::vector<std::unique_ptr<Field>> items_;
};

}  // namespace ado
